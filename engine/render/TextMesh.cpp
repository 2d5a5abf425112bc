/*
 * Rasterizes font glyphs into an atlas and lays text out as one quad per visible glyph. Font loads
 * the file, then GetGlyph draws each code point the first time it is asked for and caches its
 * metrics and atlas rectangle. TextMesh setters store values and set dirty_; textMesh() calls
 * Rebuild when needed, which decodes UTF-8, splits and measures lines, and emits vertices. Layout
 * runs in raster pixels and is turned into world units when a quad is written.
 */
#include "engine/render/TextMesh.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"

namespace kv {
namespace {
constexpr int kAtlasSize = 1024;
constexpr uint32_t kReplacement = 0xFFFD;

// Room for `quads` glyph quads in every list of the mesh, taken at once when it is short.
void ReserveQuads(Mesh& m, size_t quads) {
    // The lists grow together, so the vertex capacity stands for all of them. Sixteen quads take
    // 64 vertices and 96 indices.
    if (m.vertices.capacity() >= quads * 4) return;
    m.vertices.reserve(quads * 4);
    m.uv.reserve(quads * 4);
    m.normals.reserve(quads * 4);
    m.colors.reserve(quads * 4);
    m.triangles.reserve(quads * 6);
}
}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    DecodeUtf8Into(s, out);
    return out;
}

void DecodeUtf8Into(const std::string& s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length; 0 marks a stray continuation byte or an
        // invalid lead. For C3 A9 the length is 2, the lead leaves 3, and (3 << 6) | 0x29 gives
        // U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        static const uint32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Only one byte is skipped, so reading resumes at the next possible lead: the overlong
            // pair C0 80 gives two replacements.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
}

struct Font::Impl {
    std::vector<uint8_t> data;
    // Points into `data`, so the bytes must stay in place as long as this is used.
    stbtt_fontinfo info{};
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Warning("Font::Load", "cannot open " + path);
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::shared_ptr<Font> font(new Font());
    if (!font->Init(std::move(data))) {
        Log::Warning("Font::Load", path + " is not a font stb_truetype can read");
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Runs once and keeps its result, null included: a font installed later is not picked up until
    // the program restarts.
    static std::shared_ptr<Font> font = [] {
        const std::string candidates[] = {content::ContentDir() + "/fonts/DejaVuSans.ttf",
                                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        for (const auto& p : candidates) {
            std::error_code ec;
            if (!std::filesystem::exists(p, ec)) continue;
            if (auto f = Load(p)) return f;
        }
        Log::Error("Font::Default",
                   "no DejaVu Sans font found (install fonts-dejavu-core); text will be blank");
        return std::shared_ptr<Font>();
    }();
    return font;
}

bool Font::Init(std::vector<uint8_t> data) {
    impl_ = std::make_unique<Impl>();
    // Stored before stbtt_InitFont, which keeps a pointer to the bytes instead of copying them.
    impl_->data = std::move(data);
    if (impl_->data.empty()) return false;
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) return false;
    scale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelSize_);
    int a, d, g;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    ascent_ = a * scale_;
    // stb gives descent as negative below the baseline, hence the `ascent - descent` used for line
    // heights.
    descent_ = d * scale_;
    lineGap_ = g * scale_;
    // White with zero alpha: GetGlyph writes only alpha, so the colour stays white everywhere.
    atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Color{1, 1, 1, 0});
    atlas_->name = "glyph atlas";
    atlas_->wrapMode = TextureWrapMode::Clamp;
    atlas_->mipmaps = false;
    return true;
}

bool Font::HasGlyph(uint32_t cp) const {
    return stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, int(a), int(b)) * scale_;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    // Missing code points are cached as copies of the '?' entry; '?' and the space skip this test,
    // which ends the recursion for a font lacking '?'.
    if (cp != '?' && cp != ' ' && !HasGlyph(cp)) return glyphs_[cp] = GetGlyph('?');

    Glyph g{};
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &adv, &lsb);
    g.advance = adv * scale_;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, int(cp), scale_, scale_, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        // Glyphs fill rows from left to right with a one-pixel gap. At penX_ 1000 a 30-pixel glyph
        // needs 1031 > 1024, so a new row starts beyond the tallest glyph of the last.
        if (penX_ + w + 1 > kAtlasSize) {
            penX_ = 1;
            penY_ += rowH_ + 1;
            rowH_ = 0;
        }
        if (penY_ + h + 1 > kAtlasSize) {
            Log::Warning("Font", "glyph atlas full; drawing a blank for U+" + std::to_string(cp));
            // Caching the blank keeps its advance, so the text holds its spacing and the warning
            // comes once per code point.
            return glyphs_[cp] = g;
        }
        std::vector<unsigned char> bmp(size_t(w) * h);
        stbtt_MakeCodepointBitmap(&impl_->info, bmp.data(), w, h, w, scale_, scale_, int(cp));
        auto& px = atlas_->mutablePixels();
        // The bitmap's first row is the glyph's top; atlas rows go bottom-up.
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                size_t i = (size_t(penY_ + (h - 1 - r)) * kAtlasSize + (penX_ + c)) * 4;
                px[i + 3] = bmp[size_t(r) * w + c];
            }
        atlas_->Apply();
        g.u0 = float(penX_) / kAtlasSize;
        g.u1 = float(penX_ + w) / kAtlasSize;
        g.v0 = float(penY_) / kAtlasSize;
        g.v1 = float(penY_ + h) / kAtlasSize;
        g.x0 = float(x0);
        g.x1 = float(x1);
        // stb's box has y pointing down from the baseline; a box from -20 to 5 becomes y0 = -5 and
        // y1 = 20.
        g.y0 = float(-y1);
        g.y1 = float(-y0);
        penX_ += w + 1;
        rowH_ = std::max(rowH_, h);
    }
    return glyphs_[cp] = g;
}

namespace {
std::shared_ptr<Material> TextMaterialFor(const std::shared_ptr<Font>& font) {
    auto m = Material::Create("Text");
    m->name = "Font Material";
    if (font) m->setMainTexture(font->atlas());
    return m;
}
std::shared_ptr<Material> DefaultTextMaterial() {
    // One material shared by the text meshes that keep the default font, until one asks for its
    // own.
    static std::shared_ptr<Material> m = TextMaterialFor(Font::Default());
    return m;
}
}  // namespace

TextMesh::TextMesh() : font_(Font::Default()) {
    kind_ = Kind::Text;
    materials_.push_back(DefaultTextMaterial());
}

// The mesh, layout buffers and dirty flag are left out, so the copy builds its own mesh on first
// use.
TextMesh::TextMesh(const TextMesh& o)
    : Renderer(o),
      text_(o.text_),
      color_(o.color_),
      fontSize_(o.fontSize_),
      charSize_(o.charSize_),
      lineSpacing_(o.lineSpacing_),
      anchor_(o.anchor_),
      align_(o.align_),
      font_(o.font_) {}

void TextMesh::setText(std::string_view t) {
    // Equal text leaves dirty_ alone, so setting an unchanged string each frame costs no rebuild.
    if (t == text_) return;
    // Room for a longer text than this one: a line that changes in play keeps its storage.
    if (text_.capacity() < t.size()) text_.reserve(std::bit_ceil(std::max<size_t>(t.size(), 32)));
    text_.assign(t);
    dirty_ = true;
}
void TextMesh::setColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    dirty_ = true;
}
void TextMesh::setFontSize(int s) {
    fontSize_ = std::max(1, s);
    dirty_ = true;
}
void TextMesh::setCharacterSize(float s) {
    charSize_ = s;
    dirty_ = true;
}
void TextMesh::setLineSpacing(float s) {
    lineSpacing_ = s;
    dirty_ = true;
}
void TextMesh::setAnchor(TextAnchor a) {
    anchor_ = a;
    dirty_ = true;
}
void TextMesh::setAlignment(TextAlignment a) {
    align_ = a;
    dirty_ = true;
}
void TextMesh::setFont(std::shared_ptr<Font> f) {
    if (!f) return;
    font_ = std::move(f);
    // The glyph rectangles refer to this font's atlas, so the material must change with the font.
    setSharedMaterial(TextMaterialFor(font_));
    dirty_ = true;
}

void Font::PrepareAscii() {
    glyphs_.reserve(256);
    // Printable ASCII, drawn now so that play does not rasterize it or touch the atlas for it.
    for (uint32_t cp = 32; cp < 127; ++cp) GetGlyph(cp);
}

namespace {
constexpr size_t kPreparedGlyphs = 32;
}  // namespace

void TextMesh::Prepare() {
    if (font_) font_->PrepareAscii();
    if (text_.capacity() < kPreparedGlyphs) text_.reserve(kPreparedGlyphs);
    // Must come first: it creates mesh_, which is dereferenced next.
    textMesh();
    // An empty text lays nothing out: it takes the room of a two-line HUD message all the same.
    Mesh& m = *mesh_;
    if (layout_.decoded.capacity() < kPreparedGlyphs) {
        layout_.decoded.reserve(kPreparedGlyphs);
        layout_.glyphs.reserve(kPreparedGlyphs);
    }
    if (layout_.lines.capacity() < 4) {
        layout_.lines.reserve(4);
        layout_.widths.reserve(4);
    }
    ReserveQuads(m, kPreparedGlyphs);
}

const Mesh& TextMesh::textMesh() const {
    if (dirty_ || !mesh_) Rebuild();
    return *mesh_;
}

Bounds TextMesh::localBounds() const {
    return textMesh().bounds();
}

void TextMesh::Rebuild() const {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Text";
    }
    Mesh& m = *mesh_;
    m.Clear();
    // Cleared before the early return, so empty text counts as built too.
    dirty_ = false;
    if (!font_ || text_.empty()) {
        m.RecalculateBounds();
        return;
    }
    Font& f = *font_;
    // With charSize_ 1, fontSize_ 32 and a raster size of 64 this is 0.05.
    const float unit = charSize_ * fontSize_ / 10.f / f.rasterSize();  // world units per raster pixel
    const float lineH = (f.ascent() - f.descent() + f.lineGap()) * lineSpacing_;

    // Split into lines and measure each, in buffers kept between rebuilds: a HUD text that
    // changes every frame allocates nothing once it has been its longest.
    std::vector<uint32_t>& glyphs = layout_.glyphs;
    auto& lines = layout_.lines;
    std::vector<float>& widths = layout_.widths;
    // The layout buffers likewise, sized from the text's bytes (at least one code point each).
    const size_t room = std::bit_ceil(std::max<size_t>(text_.size(), 32));
    if (layout_.decoded.capacity() < text_.size()) {
        layout_.decoded.reserve(room);
        glyphs.reserve(room);
    }
    if (lines.capacity() < 4) {
        lines.reserve(4);
        widths.reserve(4);
    }
    DecodeUtf8Into(text_, layout_.decoded);
    glyphs.clear();
    lines.clear();
    widths.clear();
    size_t start = 0;
    for (uint32_t cp : layout_.decoded) {
        if (cp == '\n') {
            // Lines are half-open ranges into `glyphs`, which holds no line breaks: "ab", a break
            // and "cd" give {0, 2} and {2, 4}.
            lines.push_back({start, glyphs.size()});
            start = glyphs.size();
        } else if (cp != '\r') {
            glyphs.push_back(cp);
        }
    }
    // The last line has no break after it, and this also ensures at least one line, so
    // `lines.size() - 1` below cannot wrap.
    lines.push_back({start, glyphs.size()});
    // The mesh takes room for its glyphs at once, rounded up to a power of two: a text that
    // changes in play (a score gaining a digit) seldom grows it, and then in one step.
    const size_t quads = std::bit_ceil(std::max<size_t>(glyphs.size(), 16));
    ReserveQuads(m, quads);
    float maxW = 0;
    for (auto [b, e] : lines) {
        float w = 0;
        for (size_t i = b; i < e; ++i) {
            w += f.GetGlyph(glyphs[i]).advance;
            // Kerning applies only between neighbours on a line; the drawing loop must add the
            // same amounts or alignment drifts from the measured width.
            if (i + 1 < e) w += f.Kerning(glyphs[i], glyphs[i + 1]);
        }
        widths.push_back(w);
        maxW = std::max(maxW, w);
    }
    const float totalH = f.ascent() - f.descent() + lineH * float(lines.size() - 1);
    // The anchor value counts a 3 x 3 grid row by row: 4 gives column 1, row 1, centring the block
    // on the origin.
    int col = int(anchor_) % 3, row = int(anchor_) / 3;
    float left = col == 0 ? 0 : col == 1 ? -maxW * 0.5f : -maxW;
    float top = row == 0 ? 0 : row == 1 ? totalH * 0.5f : totalH;

    const Vec3 n(0, 0, -1);
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = left;
        // Alignment works inside the widest line: with maxW 100 and a line of 60, centre adds 20
        // and right adds 40.
        if (align_ == TextAlignment::Center) x += (maxW - widths[li]) * 0.5f;
        if (align_ == TextAlignment::Right) x += maxW - widths[li];
        float baseline = top - f.ascent() - lineH * float(li);
        const auto [lb, le] = lines[li];
        for (size_t i = lb; i < le; ++i) {
            const Font::Glyph& g = f.GetGlyph(glyphs[i]);
            // Spaces and glyphs that found no atlas room have no width here: they advance the pen
            // without a quad.
            if (g.x1 > g.x0) {
                float qx0 = (x + g.x0) * unit, qx1 = (x + g.x1) * unit;
                float qy0 = (baseline + g.y0) * unit, qy1 = (baseline + g.y1) * unit;
                // Taken before the insert, so it is the index of this quad's first corner.
                uint32_t b = uint32_t(m.vertices.size());
                m.vertices.insert(m.vertices.end(),
                                  {{qx0, qy0, 0}, {qx0, qy1, 0}, {qx1, qy1, 0}, {qx1, qy0, 0}});
                m.uv.insert(m.uv.end(), {{g.u0, g.v0}, {g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}});
                for (int k = 0; k < 4; ++k) {
                    m.normals.push_back(n);
                    m.colors.push_back(color_);
                }
                // Bottom-left, top-left, top-right: clockwise seen from the reader.
                m.triangles.insert(m.triangles.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            }
            x += g.advance;
            if (i + 1 < le) x += f.Kerning(glyphs[i], glyphs[i + 1]);
        }
    }
    m.RecalculateBounds();
}

}  // namespace kv
