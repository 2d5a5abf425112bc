// Text drawn in the world: a string laid out with a real font into glyph quads.
//
// The font is rasterised with stb_truetype into a glyph atlas when characters are first met,
// so any UTF-8 text the font covers ("€" included) can be drawn. A character the font lacks
// draws as "?". Layout is in the object's x-y plane, readable from a camera looking along +z;
// one em is characterSize * fontSize / 10 world units (the default gives 1 unit per line).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace kv {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };

class Font {
  public:
    struct Glyph {
        float u0, v0, u1, v1;  // atlas coordinates
        float x0, y0, x1, y1;  // quad relative to the pen, in pixels at the raster size, y up
        float advance;         // pixels
    };
    // DejaVu Sans from the system fonts, or the font shipped under content/fonts.
    static std::shared_ptr<Font> Default();
    // Returns null (and logs) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    ~Font();

    const Glyph& GetGlyph(uint32_t codepoint);
    // Rasterises every printable ASCII character now (a level does it while it loads, so that
    // a text first shown in play draws from glyphs already in the atlas).
    void PrepareAscii();
    bool HasGlyph(uint32_t codepoint) const;
    float Kerning(uint32_t a, uint32_t b) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineGap() const { return lineGap_; }
    float rasterSize() const { return pixelSize_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

  private:
    Font() = default;
    bool Init(std::vector<uint8_t> data);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float pixelSize_ = 48, ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 1;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);
// The same into `out` (cleared first), reusing its storage.
void DecodeUtf8Into(const std::string& s, std::vector<uint32_t>& out);

class TextMesh : public Renderer {
    KV_COMPONENT(TextMesh)
  public:
    TextMesh();
    TextMesh(const TextMesh& o);

    const std::string& text() const { return text_; }
    void setText(std::string_view t);
    Color color() const { return color_; }
    void setColor(const Color& c);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    float characterSize() const { return charSize_; }
    void setCharacterSize(float s);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor a);
    TextAlignment alignment() const { return align_; }
    void setAlignment(TextAlignment a);
    const std::shared_ptr<Font>& font() const { return font_; }
    void setFont(std::shared_ptr<Font> f);

    // The laid-out glyph quads (built lazily; vertex colours carry `color`).
    const Mesh& textMesh() const;
    // Lays the text out now, with its font's ASCII glyphs and room for 32 glyphs, so that its
    // first draw builds nothing; a level does it for all of its texts, shown or not, while it
    // loads.
    void Prepare();
    Bounds localBounds() const override;

  private:
    void Rebuild() const;
    std::string text_;
    Color color_ = Color::white();
    int fontSize_ = 10;
    float charSize_ = 1;
    float lineSpacing_ = 1;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment align_ = TextAlignment::Left;
    std::shared_ptr<Font> font_;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable bool dirty_ = true;
    // Rebuild's scratch, kept with the text.
    struct Layout {
        std::vector<uint32_t> decoded, glyphs;
        std::vector<std::pair<size_t, size_t>> lines;  // [begin, end) in glyphs
        std::vector<float> widths;
    };
    mutable Layout layout_;
};

}  // namespace kv
