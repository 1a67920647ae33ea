// The proportional UI font: a DejaVu face rendered with FreeType, with a
// glyph cache. Texts are UTF-8; invalid bytes show as U+FFFD.
//
// Fonts are used from the UI thread only (the cache is not locked). The
// shared fonts from Font::ui() live for the whole run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FontWeight { Regular, Bold };

// One rendered glyph: an 8-bit coverage mask (0 = empty, 255 = full) with
// rows top first. left/top place the mask relative to the pen position on
// the baseline (top is the distance from the baseline up to the first row).
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
    std::vector<uint8_t> coverage;  // width * height
};

class Font {
public:
    // Pixel height of the classic dialog font (8 points at 96 dots per inch).
    static constexpr int ui_pixel_size = 11;

    // The shared UI font, regular or bold. Never fails: when no face file can
    // be found the font measures every character as a fixed-width cell and
    // draws nothing, so windows still lay out.
    static const Font& ui(FontWeight weight = FontWeight::Regular);

    // Loads a face file at a pixel size. Returns null and sets error when the
    // file cannot be read as a font.
    static std::unique_ptr<Font> load(const std::string& path, int pixel_size, std::string& error);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool has_face() const;
    int ascent() const { return m_ascent; }    // baseline below the top of a line
    int descent() const { return m_descent; }  // pixels below the baseline
    int line_height() const { return m_ascent + m_descent; }

    // Advance width of the text in pixels (kerning not applied). Newlines
    // are not special here; see wrap().
    int text_width(std::string_view utf8) const;
    // Number of leading bytes of text that fit in max_width pixels, ending
    // on a character boundary.
    size_t fit(std::string_view utf8, int max_width) const;
    // Splits text into lines at '\n' and, where a line is wider than
    // max_width, at spaces (a word that is too long alone is cut).
    std::vector<std::string> wrap(std::string_view utf8, int max_width) const;

    // The cached glyph of a code point (rendered on first use).
    const Glyph& glyph(char32_t code_point) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
    int m_ascent = 0;
    int m_descent = 0;
};

// Decodes the next code point of UTF-8 text at pos and advances pos; bad or
// truncated sequences give U+FFFD and advance by one byte.
char32_t next_code_point(std::string_view utf8, size_t& pos);

}  // namespace platform
