/*
 * Turns lines of text into pixels inside one area of a picture. A cursor y moves down as
 * layoutText reads each line as a blank, a directive or a paragraph; paragraphs go through wrap,
 * which breaks them to the area's width less both margins. Directives change the style or scale
 * for the lines after them, so the order of lines matters, and both start afresh with each call.
 */
#include "tools/artgen/text_layout.h"

#include "tools/artgen/art_source.h"
#include "tools/artgen/font.h"

#include <algorithm>
#include <stdexcept>

namespace artgen {

std::vector<std::string> wrap(const Font& font, const std::string& text, int width, int scale)
{
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words(text)) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // Greedy: a word joins the line while it fits. An empty line takes its first word
        // unmeasured, so only a single word can be too wide at the check below.
        if (!line.empty() && font.measure(longer, scale) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        if (font.measure(line, scale) > width)
            throw std::runtime_error("the word \"" + word + "\" is wider than its line");
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

int layoutText(Picture& target, const Area& area, const std::vector<std::string>& lines,
               const std::string& source, const Font& font, const SpriteLibrary& sprites,
               const Palette& palette, TextStyle style)
{
    int y = area.y;
    int scale = 1;
    const int width = area.w - 2 * style.margin;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = source + ":" + std::to_string(n + 1);
        const std::string& line = lines[n];
        const std::vector<std::string> w = words(line);
        try {
            if (w.empty()) {
                y += (font.height() + style.lineGap) / 2;
            } else if (w[0] == "@center" || w[0] == "@left") {
                style.center = w[0] == "@center";
            } else if (w[0] == "@ink" && w.size() == 2 && w[1].size() == 1) {
                palette.colour(w[1][0], where);
                style.ink = w[1][0];
            } else if (w[0] == "@scale" && w.size() == 2) {
                scale = std::stoi(w[1]);
            } else if (w[0] == "@gap" && w.size() == 2) {
                y += std::stoi(w[1]);
            } else if (w[0] == "@rule") {
                target.fillRect(area.x + area.w / 2 - 24, y + 2, 48, 1, palette.colour('L', where));
                y += 6;
            } else if (w[0] == "@sprites" && w.size() >= 3) {
                const int big = std::stoi(w[1]);
                int total = 0, tallest = 0;
                for (std::size_t i = 2; i < w.size(); ++i) {
                    const Sprite& s = sprites.get(w[i]);
                    // The 8-pixel gaps stand between sprites only: two 16-pixel sprites at size 2
                    // give 32 + 8 + 32 = 72, and so start 64 pixels into an area 200 wide.
                    total += s.w * big + (i > 2 ? 8 : 0);
                    tallest = std::max(tallest, s.h * big);
                }
                int x = area.x + (area.w - total) / 2;
                for (std::size_t i = 2; i < w.size(); ++i) {
                    const Sprite& s = sprites.get(w[i]);
                    // Shorter sprites move down by the difference in height, so the row stands on
                    // one base line.
                    stamp(target, s, x, y + (tallest - s.h * big), big);
                    x += s.w * big + 8;
                }
                y += tallest + style.lineGap;
            } else if (w[0][0] == '@') {
                // A known directive with too few words, such as @scale without a number, also ends
                // here.
                throw std::runtime_error("unknown directive " + w[0]);
            } else {
                const Rgb ink = palette.colour(style.ink, where);
                for (const std::string& text : wrap(font, line, width, scale)) {
                    const int tw = font.measure(text, scale);
                    const int x = style.center ? area.x + (area.w - tw) / 2 : area.x + style.margin;
                    font.draw(target, text, x, y, ink, scale);
                    y += font.height() * scale + style.lineGap;
                }
            }
        } catch (const std::runtime_error& e) {
            // An error from wrap carries no position and gets the prefix; a message that already
            // begins with the source is passed on unchanged.
            const std::string what = e.what();
            throw std::runtime_error(what.rfind(source, 0) == 0 ? what : where + ": " + what);
        }
    }
    // After a closing paragraph y includes the gap below its last line, so that gap must fit too.
    // The drawing is already done when this raises.
    if (y > area.y + area.h)
        throw std::runtime_error(source + ": the text needs " + std::to_string(y - area.y) +
                                 " px, its strip is " + std::to_string(area.h) + " px high");
    return y - area.y;
}

}  // namespace artgen
