/*
 * Paints the whole map at full size, lays the route and its pick-ups over it, shrinks the result
 * and writes it as a PNG. drawMap drives it all: Sheet supplies the tile pixels, Canvas collects
 * them, scaledDown averages them and writePng encodes them in memory before the file is replaced.
 * The order of painting decides what stays visible, since a later pixel overwrites an earlier one.
 * A sheet that cannot be loaded raises before anything is drawn.
 */
#include "tools/fieldcheck/draw.h"

#include "dir_ovir/world/field.h"
#include "yarn/file_io.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace fieldcheck {

namespace {

constexpr int kWorld = kGridSize * kCellSize;  // 2048 pixels
using Rgb = std::uint32_t;                      // 0xRRGGBB
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kPathColour = 0xE01010;
constexpr Rgb kPickUpColour = 0x1040FF;
constexpr Rgb kStartColour = 0x00B000;

// Pixels lie row by row from the top and start white. Writing through set is clipped, so shapes
// may reach past the edge; get checks nothing and needs a point inside.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), pixels_(std::size_t(w) * std::size_t(h), kWhite) {}
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb get(int x, int y) const { return pixels_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    void set(int x, int y, Rgb c)
    {
        if (x >= 0 && y >= 0 && x < w_ && y < h_)
            pixels_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = c;
    }
    void dot(float x, float y, int radius, Rgb c)
    {
        // floor, not a plain cast, keeps points just left of or above the picture outside it: -0.5
        // becomes -1, where a cast would give 0.
        const int cx = int(std::floor(x)), cy = int(std::floor(y));
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius)
                    set(cx + dx, cy + dy, c);
    }
    void line(float x0, float y0, float x1, float y1, int radius, Rgb c)
    {
        const float steps = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        // At least 1, so the division below holds when both ends are the same point. Each step
        // moves less than a pixel along the longer axis, so the dots leave no gaps: a run of 10
        // pixels gives n = 11 and 12 dots.
        const int n = int(std::ceil(steps)) + 1;
        for (int i = 0; i <= n; ++i) {
            const float t = float(i) / float(n);
            dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, c);
        }
    }
    void ring(float x, float y, int radius, Rgb c)
    {
        const int cx = int(std::floor(x)), cy = int(std::floor(y));
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int d = dx * dx + dy * dy;
                // Squared distances avoid a root. With radius 10 the band runs from 49 to 100,
                // that is from 7 to 10 pixels off the centre.
                if (d <= radius * radius && d >= (radius - 3) * (radius - 3))
                    set(cx + dx, cy + dy, c);
            }
    }
    void frame(int x, int y, int size, Rgb c)
    {
        for (int k = 0; k < size; ++k) {
            set(x + k, y, c);
            set(x + k, y + size - 1, c);
            set(x, y + k, c);
            set(x + size - 1, y + k, c);
        }
    }

private:
    int w_, h_;
    std::vector<Rgb> pixels_;
};

// The tile sheet's pixels, read once through SDL.
class Sheet {
public:
    explicit Sheet(const std::string& file)
    {
        SDL_Surface* surface = SDL_LoadBMP(file.c_str());
        if (!surface)
            throw BadInput(file + ": " + SDL_GetError());
        w_ = surface->w;
        h_ = surface->h;
        pixels_.resize(std::size_t(w_) * std::size_t(h_));
        SDL_LockSurface(surface);
        const int bpp = surface->format->BytesPerPixel;
        for (int y = 0; y < h_; ++y) {
            // Rows are found by pitch, because SDL may pad them beyond width times bytes per
            // pixel.
            const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < w_; ++x) {
                const Uint8* p = row + x * bpp;
                Uint32 raw = 0;
                switch (bpp) {
                case 1: raw = *p; break;
                case 2: raw = Uint32(p[0]) | Uint32(p[1]) << 8; break;
                case 3: raw = Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16; break;
                default: std::memcpy(&raw, p, 4); break;
                }
                Uint8 r, g, b;
                // The raw value may be a palette index or packed channels; the surface's format
                // turns either into RGB, so it must be read before the surface is freed.
                SDL_GetRGB(raw, surface->format, &r, &g, &b);
                pixels_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = Rgb(r) << 16 | Rgb(g) << 8 | b;
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        key_ = pixels_.empty() ? kWhite : pixels_[0];
    }
    // The code's whole column must lie within the sheet: with 16-pixel cells, a sheet 160 wide has
    // codes 0 to 9. tilePixel relies on this test having passed.
    bool has(std::int32_t code) const { return code >= 0 && (code + 1) * kCellSize <= w_ && h_ >= kCellSize; }
    // Frame 0 of a code; the transparent colour comes out white.
    Rgb tilePixel(std::int32_t code, int x, int y) const
    {
        const Rgb c = pixels_[std::size_t(y) * std::size_t(w_) + std::size_t(code * kCellSize + x)];
        return c == key_ ? kWhite : c;
    }

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgb> pixels_;
    Rgb key_ = kWhite;
};

// libpng calls this with each piece of output; the io pointer is the string given to
// png_set_write_fn.
void appendPngBytes(png_structp png, png_bytep bytes, png_size_t size)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), size);
}

// Given no flush function, libpng would use its own, which takes the io pointer for a FILE.
void flushNothing(png_structp) {}

// The PNG is made in memory and written whole through FILE.part, so a failed
// write leaves the earlier picture as it was.
void writePng(const Canvas& canvas, const std::string& file)
{
    std::string encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // png_jmpbuf needs a valid png, so the null tests come first.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw WriteFailure(file + ": cannot encode the PNG");
    }
    png_set_write_fn(png, &encoded, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(canvas.width()), png_uint_32(canvas.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(canvas.width()) * 3);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgb c = canvas.get(x, y);
            // The casts keep the low eight bits: 0xE01010 is stored as E0, 10, 10.
            row[std::size_t(x) * 3] = png_byte(c >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(c >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // An empty result means success; other text is the message to raise.
    const std::string failure = yarn_detail::replaceFile(file, encoded);
    if (!failure.empty())
        throw WriteFailure(failure);
}

Canvas scaledDown(const Canvas& full, int scale)
{
    if (scale <= 1)
        return full;
    // The division drops leftover columns and rows at the right and bottom when the scale does not
    // divide the size.
    Canvas small(full.width() / scale, full.height() / scale);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            unsigned r = 0, g = 0, b = 0;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const Rgb c = full.get(x * scale + dx, y * scale + dy);
                    r += c >> 16 & 0xFF;
                    g += c >> 8 & 0xFF;
                    b += c & 0xFF;
                }
            // Each channel is averaged by itself, rounding down: three white pixels and one of the
            // path colour at scale 2 give red 989 / 4 = 247 and green 781 / 4 = 195, so thin lines
            // fade.
            const unsigned n = unsigned(scale * scale);
            small.set(x, y, Rgb(r / n) << 16 | Rgb(g / n) << 8 | Rgb(b / n));
        }
    return small;
}

}  // namespace

void drawMap(const Grid& grid, const DrawOptions& options, const std::string& pngFile)
{
    const Sheet sheet(options.sheetFile);
    Canvas canvas(kWorld, kWorld);
    for (int cy = 0; cy < kGridSize; ++cy) {
        for (int cx = 0; cx < kGridSize; ++cx) {
            const std::int32_t code = cellAt(grid, cx, cy);
            // The start cell gets a marker in place of a tile, whether or not the sheet has a
            // column for its code.
            if (code == Start) {
                canvas.frame(cx * kCellSize, cy * kCellSize, kCellSize, kStartColour);
                canvas.dot(cx * kCellSize + 7.5f, cy * kCellSize + 7.5f, 3, kStartColour);
                continue;
            }
            if (!sheet.has(code))
                continue;  // unlisted bytes are invisible, as in the game
            for (int y = 0; y < kCellSize; ++y)
                for (int x = 0; x < kCellSize; ++x)
                    canvas.set(cx * kCellSize + x, cy * kCellSize + y, sheet.tilePixel(code, x, y));
        }
    }
    // This is a radius: at scale 4 a line is 9 pixels thick before shrinking and about 2 after.
    const int width = options.scale > 1 ? options.scale : 1;  // lines stay visible when scaled
    // Starting at 1 pairs each point with the one before; a path of no points or one draws
    // nothing.
    for (std::size_t i = 1; i < options.path.size(); ++i) {
        const PathPoint& a = options.path[i - 1];
        const PathPoint& b = options.path[i];
        canvas.line(a.x, a.y, b.x, b.y, width, kPathColour);
    }
    for (const PickUp& p : options.pickUps) {
        // One pixel larger than the cell on each side, so the outline leaves the item's tile
        // uncovered.
        canvas.frame(p.cellX * kCellSize - 1, p.cellY * kCellSize - 1, kCellSize + 2, kPickUpColour);
        canvas.ring(p.x, p.y, 9 + width, kPickUpColour);
    }
    writePng(scaledDown(canvas, options.scale), pngFile);
}

}  // namespace fieldcheck
