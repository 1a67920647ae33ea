// FreeType faces with a per-font glyph cache, and text measuring.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <unordered_map>

#include "font_files.h"

namespace platform {

namespace {

// One FreeType library for the process; it outlives every font because the
// first font creates it before the font itself is finished.
FT_Library freetype() {
    // The holder is created on the first call; if FT_Init_FreeType fails, lib stays null and
    // load() reports the error.
    struct Holder {
        FT_Library lib = nullptr;
        Holder() {
            if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        }
        ~Holder() {
            if (lib) FT_Done_FreeType(lib);
        }
    };
    static Holder holder;
    return holder.lib;
}

// Metrics of the face-less stand-in font.
constexpr int fallback_ascent = 10;
// A face-less font draws nothing: every glyph has no mask and the same advance.
constexpr int fallback_descent = 3;
constexpr int fallback_advance = 6;

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    // The cache is reached through const methods and has no lock. Returned Glyph references stay
    // valid while the font lives, since unordered_map keeps element references stable across
    // rehashing.
    std::unordered_map<char32_t, Glyph> cache;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    if (FT_Face f = m_impl->face) {
        // 26.6 fixed point: round the ascent, round the descent up so that
        // descenders are never cut off.
        m_ascent = int((f->size->metrics.ascender + 32) >> 6);
        m_descent = int((-f->size->metrics.descender + 63) >> 6);
    } else {
        m_ascent = fallback_ascent;
        m_descent = fallback_descent;
    }
}

Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, int pixel_size, std::string& error) {
    FT_Library lib = freetype();
    if (!lib) {
        error = "FreeType could not be started";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (path.empty() || FT_New_Face(lib, path.c_str(), 0, &impl->face) != 0) {
        // The face is reset to null so that ~Impl does not pass a failed handle to FT_Done_Face.
        impl->face = nullptr;
        error = "cannot read font file '" + path + "'";
        return nullptr;
    }
    // On failure here, impl goes out of scope and ~Impl frees the face.
    if (FT_Set_Pixel_Sizes(impl->face, 0, FT_UInt(pixel_size)) != 0) {
        error = "font '" + path + "' has no size " + std::to_string(pixel_size);
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const Font& Font::ui(FontWeight weight) {
    auto make = [](FontWeight w) {
        std::string error;
        std::unique_ptr<Font> f = load(find_ui_font_file(w), ui_pixel_size, error);
        // A failed load yields a font without a face, which keeps the fallback metrics.
        return f ? std::move(f) : std::unique_ptr<Font>(new Font(std::make_unique<Impl>()));
    };
    // Both statics are initialised in order on the first call to ui(), whichever weight is asked
    // for.
    static const std::unique_ptr<Font> regular = make(FontWeight::Regular);
    static const std::unique_ptr<Font> bold = make(FontWeight::Bold);
    return weight == FontWeight::Bold ? *bold : *regular;
}

bool Font::has_face() const { return m_impl->face != nullptr; }

const Glyph& Font::glyph(char32_t cp) const {
    auto it = m_impl->cache.find(cp);
    if (it != m_impl->cache.end()) return it->second;
    Glyph g;
    FT_Face f = m_impl->face;
    if (!f) {
        g.advance = fallback_advance;
    } else if (FT_Load_Char(f, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        g.advance = int((f->glyph->advance.x + 32) >> 6);
        g.left = f->glyph->bitmap_left;
        g.top = f->glyph->bitmap_top;
        // Only grey bitmaps are copied, one row at a time, because FreeType's pitch may include
        // padding. Other pixel modes keep their advance and placement but get no mask.
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            g.width = int(bm.width);
            g.height = int(bm.rows);
            g.coverage.resize(size_t(g.width) * size_t(g.height));
            for (int y = 0; y < g.height; ++y)
                std::memcpy(g.coverage.data() + size_t(y) * size_t(g.width),
                            bm.buffer + ptrdiff_t(y) * bm.pitch, size_t(g.width));
        }
    }
    return m_impl->cache.emplace(cp, std::move(g)).first->second;
}

int Font::text_width(std::string_view s) const {
    int width = 0;
    // Bad bytes decode to U+FFFD, so they are measured with that glyph's advance.
    for (size_t pos = 0; pos < s.size();) width += glyph(next_code_point(s, pos)).advance;
    return width;
}

size_t Font::fit(std::string_view s, int max_width) const {
    int width = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t next = pos;
        width += glyph(next_code_point(s, next)).advance;
        // The character that overflows is not counted, and pos stays on its first byte. With
        // advances of 6 and a max_width of 14, two characters fit (12) and the third would make
        // 18. If even the first character does not fit, the result is 0.
        if (width > max_width) break;
        pos = next;
    }
    return pos;
}

std::vector<std::string> Font::wrap(std::string_view s, int max_width) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        // With no newline, npos as the length takes the rest of the text.
        std::string_view para = s.substr(start, nl == std::string_view::npos ? nl : nl - start);
        // Greedy fill: take words while they fit, cut a word that never fits.
        while (true) {
            if (text_width(para) <= max_width) {
                lines.emplace_back(para);
                break;
            }
            size_t keep = fit(para, max_width);
            // Looking at keep + 1 bytes lets a space just past the fitting part count: for "hello
            // world" with keep = 5, the space at 5 is found and "hello" becomes the line.
            size_t space = para.substr(0, keep + 1).rfind(' ');
            // A space at index 0 would give an empty line, so it is ignored; with no usable space
            // the word is cut at keep, but never at fewer than 1 byte.
            size_t cut = space != std::string_view::npos && space > 0 ? space : std::max<size_t>(keep, 1);
            // keep == 0 means not even one character fits; cutting after the whole first code
            // point keeps a multibyte character in one piece.
            if (cut == 1 && keep == 0) {
                // Not even one character fits: still make progress.
                size_t one = 0;
                next_code_point(para, one);
                cut = one;
            }
            lines.emplace_back(para.substr(0, cut));
            para.remove_prefix(cut);
            while (!para.empty() && para.front() == ' ') para.remove_prefix(1);
            if (para.empty()) break;
        }
        if (nl == std::string_view::npos) break;
        // Text ending in '\n' yields a final empty line.
        start = nl + 1;
    }
    return lines;
}

}  // namespace platform
