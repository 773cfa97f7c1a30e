// The message sheet. Left column: the title, the "press" line, the ready and
// death banners, the opening and ending strips and the result panel, top to
// bottom. Right column: the message of each item by its tile code. The
// regions are those of dir_ovir/flow/sheet_layout.h, which the game reads.
#include "tools/artgen/sheets.h"
#include "tools/artgen/text_layout.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

using namespace msg_sheet;
// The title and the result panel are drawn from x = 0 across kColumn, so only their vertical place
// is needed here.
constexpr int kTitleY = kTitle.y;
constexpr int kResultY = kResultPanel.y, kResultH = kResultPanel.h;
// drawLineRegion centres the press line and both banners in this one height, so the three regions
// must be equally high.
constexpr int kLineRegionH = kPressLine.h;  // the press line and the banners

// Where the game writes its two numbers on the result panel (panel-local).
constexpr int kCountPenX = kResultCountPen.x, kCountPenY = kResultCountPen.y;
constexpr int kTimePenX = kResultTimePen.x, kTimePenY = kResultTimePen.y;

// Looks up a palette colour by its letter. It holds a reference, so it must not outlive the
// Sources it was made from.
struct Ink {
    const Sources& src;
    Rgb operator()(char c) const { return src.palette.colour(c, "msg sheet"); }
};

// A filled box with a border and cut corners; `outside` shows at the corners.
void drawBox(Picture& p, const Sources& src, int x, int y, int w, int h, int border,
             char fill = 'W', char edge = 'K', char outside = 0)
{
    const Ink ink{src};
    // With no `outside` letter the corners take the key colour, which suits a box standing
    // directly on the sheet. A box inside another one passes the colour around it instead.
    const Rgb corner = outside ? ink(outside) : src.palette.key;
    p.fillRect(x, y, w, h, ink(fill));
    p.frameRect(x, y, w, h, border, ink(edge));
    const int right = x + w - 1, bottom = y + h - 1;
    for (int cx : {x, right})
        for (int cy : {y, bottom}) {
            // dx and dy point from the corner into the box. With a border of 2 at corner (0, 0),
            // the pixels (0, 0), (1, 0) and (0, 1) are cut away and (1, 1) keeps the edge colour,
            // so the outline stays closed. This must follow the fill and the frame, which both
            // paint the corners.
            const int dx = cx == x ? 1 : -1, dy = cy == y ? 1 : -1;
            p.set(cx, cy, corner);
            if (border > 1) {
                p.set(cx + dx, cy, corner);
                p.set(cx, cy + dy, corner);
                p.set(cx + dx, cy + dy, ink(edge));
            }
        }
}

// The directives of a one-line text file: "@scale N", "@ink C", then text.
struct Line {
    std::string text;
    int scale = 1;
    char ink = 'K';
};

// Directives may stand before or after the text, and blank lines are skipped. A directive of the
// wrong shape, such as "@ink KK", counts as text. The text is kept as the raw line, so its inner
// spacing survives.
Line readLine(const Sources& src, const std::string& name)
{
    Line l;
    for (const std::string& raw : src.text(name)) {
        const std::vector<std::string> w = words(raw);
        if (w.empty())
            continue;
        if (w[0] == "@scale" && w.size() == 2)
            l.scale = std::stoi(w[1]);
        else if (w[0] == "@ink" && w.size() == 2 && w[1].size() == 1)
            l.ink = w[1][0];
        else if (l.text.empty())
            l.text = raw;
        else
            throw std::runtime_error("texts/" + name + ": holds more than one line of text");
    }
    if (l.text.empty())
        throw std::runtime_error("texts/" + name + ": no text");
    return l;
}

// Returns an offset from the region's left edge, not a sheet position, so callers with a region
// further right add its x. An odd pixel goes to the right: a text of 61 in a width of 100 starts
// at 19. It measures with the default word space, so the text must be drawn with that too.
int centred(const Font& font, const std::string& text, int scale, int width = kColumn)
{
    const int w = font.measure(text, scale);
    if (w > width)
        throw std::runtime_error("\"" + text + "\" is wider than its " + std::to_string(width) +
                                 "-px region");
    return (width - w) / 2;
}

// The logo: the font drawn large with a warm gradient, a dark outline and a
// drop shadow; the subtitle under it.
void drawTitle(Picture& sheet, const Sources& src)
{
    const std::vector<std::string> lines = src.text("title.txt");
    if (lines.size() < 2)
        throw std::runtime_error("texts/title.txt: expected the logo word and a subtitle");
    const Font& font = src.font;
    const Ink ink{src};
    constexpr int kScale = 4;
    const int x0 = centred(font, lines[0], kScale), y0 = 4;
    // The mask has the title region's own coordinates and holds 1 for a letter pixel and 0
    // elsewhere; these are marks, not colours. The passes below test it, so painting the sheet
    // never disturbs the letter shapes.
    Picture mask(kColumn, kTitle.h, 0);
    font.draw(mask, lines[0], x0, y0, 1, kScale);
    auto on = [&](int x, int y) { return mask.inside(x, y) && mask.at(x, y) == 1; };
    // True if a letter pixel lies within r pixels in both directions, a square of 25 pixels for r
    // = 2. Pixels off the mask count as unlit.
    auto near = [&](int x, int y, int r) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (on(x + i, y + j))
                    return true;
        return false;
    };
    // One entry per row of the unscaled font: with y0 = 4 and a scale of 4, y = 20 falls in row 4
    // and gets 'O'. Rows past the eighth keep the last colour.
    const Rgb ramp[] = {ink('Y'), ink('Y'), ink('O'), ink('O'), ink('O'), ink('R'), ink('R'), ink('r')};
    for (int y = 0; y < kTitle.h; ++y)
        for (int x = 0; x < kColumn; ++x) {
            Rgb c = 0;
            bool paint = false;
            // The order of the tests sets what lies on top: letter, then outline, then shadow. A
            // letter pixel with no letter pixel above it becomes a white highlight.
            if (on(x, y)) {
                const int row = (y - y0) / kScale;
                c = ramp[std::min(7, std::max(0, row))];
                if (!on(x, y - 1))
                    c = ink('W');
                paint = true;
            } else if (near(x, y, 2)) {
                c = ink('K');
                // The shadow is the outlined shape moved 3 pixels right and down, hence the look
                // back by 3. Pixels that fail all three tests are left as they were on the sheet.
                paint = true;
            } else if (near(x - 3, y - 3, 2)) {
                c = ink('L');
                paint = true;
            }
            if (paint)
                sheet.set(x, kTitleY + y, c);
        }
    // Tuk on the left looks across the name at a sun stone on the right.
    const int logoMid = y0 + font.height() * kScale / 2 - 8;
    // x0 / 2 is the middle of the free margin beside the logo, so both sprites move with the
    // logo's width.
    stamp(sheet, src.sprites.get("tuk_walk0"), x0 / 2 - 10, kTitleY + logoMid);
    stamp(sheet, src.sprites.get("item_a"), kColumn - x0 / 2 - 6, kTitleY + logoMid);
    font.draw(sheet, lines[1], centred(font, lines[1], 1), kTitleY + 50, ink('b'));
}

void drawLineRegion(Picture& sheet, const Sources& src, const std::string& name, int top,
                    bool boxed)
{
    const Line l = readLine(src, name);
    const Font& font = src.font;
    const int tw = font.measure(l.text, l.scale), th = font.height() * l.scale;
    // Raises for a text wider than the column before anything is drawn. The check covers the text
    // alone, so a boxed one needs 12 spare pixels on each side for its box.
    const int x = centred(font, l.text, l.scale);
    const int y = top + (kLineRegionH - th) / 2;
    // The box is sized by the text, not the region, and what lies around it keeps the sheet's
    // colour. It goes first because its fill would cover the text.
    if (boxed) {
        const int padX = 12, padY = l.scale > 1 ? 4 : 6;
        drawBox(sheet, src, x - padX, y - padY, tw + 2 * padX, th + 2 * padY, 2);
    }
    font.draw(sheet, l.text, x, y, src.palette.colour(l.ink, "texts/" + name), l.scale);
}

void drawStrip(Picture& sheet, const Sources& src, const std::string& name, const Area& area)
{
    TextStyle style;
    style.center = true;
    layoutText(sheet, area, src.text(name), "texts/" + name, src.font, src.sprites, src.palette,
               style);
}

// The result panel: the game writes the item count and the seconds into the
// two fields with the same font.
void drawResult(Picture& sheet, const Sources& src)
{
    std::map<std::string, std::string> label;
    for (const std::string& raw : src.text("result.txt")) {
        // The first colon splits the line, so "time: 1:30" gives the key "time" and the value
        // "1:30". The key is not trimmed and must start the line. A value of blanks only becomes
        // empty but still counts as present, and a repeated key keeps its last value.
        const std::size_t colon = raw.find(':');
        if (raw.empty() || raw[0] == '#' || colon == std::string::npos)
            continue;
        std::string value = raw.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        label[raw.substr(0, colon)] = value;
    }
    // Checked up front because label[...] below would quietly create an empty text for a missing
    // key.
    for (const char* k : {"heading", "items", "time", "unit", "footer"})
        if (!label.count(k))
            throw std::runtime_error(std::string("texts/result.txt: no line '") + k + ": ...'");
    const Font& font = src.font;
    const Ink ink{src};
    const int top = kResultY, fh = font.height();
    drawBox(sheet, src, 0, top, kColumn, kResultH, 2);
    font.draw(sheet, label["heading"], centred(font, label["heading"], 2), top + 8, ink('b'), 2);
    for (int i = 0; i < 3; ++i)
        stamp(sheet, src.sprites.get(i == 0 ? "item_a" : i == 1 ? "item_e" : "item_i"),
              100 + 20 * i, top + 33);

    // Both fields share their edges; together they leave room for "20 / 20"
    // (the game's 9-px spaces) and for five digits of seconds.
    const int countW = font.measure("20 / 20", 1, Font::kSpaceAdvance);
    // The count is measured with the game's word space, unlike the other texts here: with the
    // prose space of 5, its two spaces would come out 8 pixels too narrow.
    const int timeW = font.measure("00000");
    const int pad = 6, fieldH = fh + 2 * 5;
    // The panel starts at x = 0, so its local pen positions serve as sheet positions across; only
    // `top` is added downwards. With both pens at 120 and widths of 50 and 40, fieldX is 114 and
    // fieldW is 170 + 6 - 114 = 62.
    const int fieldX = kCountPenX - pad;
    const int fieldW = std::max(kCountPenX + countW, kTimePenX + timeW) + pad - fieldX;
    // The 5 taken off penY is the upper half of the 2 * 5 in fieldH, which keeps the pen's row of
    // text centred in its field. The corners are 'W' to match the panel's fill.
    for (int penY : {kCountPenY, kTimePenY})
        drawBox(sheet, src, fieldX, top + penY - 5, fieldW, fieldH, 1, 'l', 'G', 'W');
    const int gap = 8;
    // Labels left of the fields are right-aligned: each starts its own width plus the gap before
    // fieldX.
    font.draw(sheet, label["items"], fieldX - gap - font.measure(label["items"]), top + kCountPenY,
              ink('D'));
    font.draw(sheet, label["time"], fieldX - gap - font.measure(label["time"]), top + kTimePenY,
              ink('D'));
    font.draw(sheet, label["unit"], fieldX + fieldW + gap, top + kTimePenY, ink('D'));
    font.draw(sheet, label["footer"], centred(font, label["footer"], 1), top + kResultH - fh - 10,
              ink('G'));
}

// texts/items.txt: "= CODE NAME" then the lines of its message.
void drawItemMessages(Picture& sheet, const Sources& src)
{
    // Maps a tile code to its name and message body. The file is read completely before the first
    // box is drawn, so entries may come in any order and the footer line may stand anywhere.
    std::map<int, std::pair<std::string, std::string>> messages;
    int current = -1;
    std::string footer;
    for (const std::string& raw : src.text("items.txt")) {
        const std::vector<std::string> w = words(raw);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "footer:") {
            // Skips the colon and the one space expected after it.
            footer = raw.substr(raw.find(':') + 2);
        } else if (w[0] == "=" && w.size() >= 3) {
            current = std::stoi(w[1]);
            if (current < kItemCodeFirst || current > kItemCodeLast || messages.count(current))
                throw std::runtime_error("texts/items.txt: bad or repeated item code " + w[1]);
            // Keeps a name of several words whole: in "= 12 Sun stone" the search for "Sun" starts
            // after "12" and the rest of the line is taken. Starting past the code stops a name
            // such as "2nd" from matching inside it.
            messages[current].first = raw.substr(raw.find(w[2], raw.find(w[1]) + w[1].size()));
        } else if (current < 0) {
            throw std::runtime_error("texts/items.txt: text before the first '= CODE NAME'");
        } else {
            // Source lines are joined with a space, so their breaks mean nothing; wrap chooses the
            // new ones.
            std::string& body = messages[current].second;
            body += (body.empty() ? "" : " ") + raw;
        }
    }
    const Font& font = src.font;
    const Ink ink{src};
    // Walks the codes rather than the map, so a code without a message raises instead of leaving a
    // hole in the sheet.
    for (int k = kItemCodeFirst; k <= kItemCodeLast; ++k) {
        if (!messages.count(k))
            throw std::runtime_error("texts/items.txt: no message for item code " + std::to_string(k));
        const auto& [name, body] = messages[k];
        const SheetRect region = itemMessage(k);
        const int x = region.x, top = region.y;
        // Key items are named in their stone's colour.
        const char nameInk = k == KeyItemA ? 'r' : k == KeyItemE ? 'b' : k == KeyItemI ? 'g' : k == HiddenItem ? 'P' : 'D';
        drawBox(sheet, src, x, top, region.w, region.h, 2);
        // centred works with kColumn while the box uses region.w, so an item region must be
        // kColumn wide for its texts to sit in the middle.
        font.draw(sheet, name, x + centred(font, name, 1), top + 8, ink(nameInk));
        sheet.fillRect(x + 24, top + 21, kColumn - 48, 1, ink('L'));
        const std::vector<std::string> lines = wrap(font, body, kColumn - 20, 1);
        if (lines.size() > 3)
            throw std::runtime_error("texts/items.txt: the message of " + name +
                                     " needs more than three lines");
        // Centres the block in the space of three lines: three start at top + 27, two at top + 34,
        // one at top + 41. The 7 is half the line step of font.height() + 4 for a font 10 pixels
        // high, so the two belong together.
        int y = top + 27 + (3 - static_cast<int>(lines.size())) * 7;
        for (const std::string& l : lines) {
            font.draw(sheet, l, x + centred(font, l, 1), y, ink('K'));
            y += font.height() + 4;
        }
        if (!footer.empty())
            font.draw(sheet, footer, x + centred(font, footer, 1), top + region.h - font.height() - 7,
                      ink('G'));
    }
}

}  // namespace

// Starts from a sheet filled with the key colour, so whatever the pieces leave unpainted stays
// transparent. The last argument of drawLineRegion gives the two banners a box and leaves the
// press line bare. A mistake in any text raises, and no sheet is returned.
Picture buildMsgSheet(const Sources& src)
{
    Picture sheet(kWidth, kHeight, src.palette.key);
    drawTitle(sheet, src);
    drawLineRegion(sheet, src, "press.txt", kPressLine.y, false);
    drawLineRegion(sheet, src, "ready.txt", kReadyBanner.y, true);
    drawLineRegion(sheet, src, "death.txt", kDeathBanner.y, true);
    drawStrip(sheet, src, "opening.txt", kOpeningStrip);
    drawStrip(sheet, src, "ending.txt", kEndingStrip);
    drawResult(sheet, src);
    drawItemMessages(sheet, src);
    return sheet;
}

}  // namespace artgen
