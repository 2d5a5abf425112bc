// Images the materials sample: loaded from PNG (stb_image) or generated in code.
//
// A texture keeps its RGBA pixels in memory, so every backend (including the null one) can
// answer width, height and pixel reads; the GL backend uploads on first use and again after
// Apply(). Textures are shared through std::shared_ptr.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace kv {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
  public:
    Texture() = default;
    Texture(int width, int height, const Color& fill = Color::white());
    // A copy has the pixels and settings and none of the GPU state.
    Texture(const Texture& o);
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    bool mipmaps = true;

    // Pixels are rows from the bottom up (texture coordinate v = 0 is the first row).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    void SetPixels32(const std::vector<uint8_t>& rgba, int width, int height);
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    std::vector<uint8_t>& mutablePixels() { return rgba_; }
    void Resize(int width, int height);
    // Marks the pixels changed so the GPU copy is refreshed before the next draw.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    // Loads a PNG (or any format stb_image reads). A missing or broken file logs and returns a
    // magenta-and-black checker, so the scene still draws.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Path under the content folder ("textures/road.png").
    static std::shared_ptr<Texture> LoadContent(const std::string& relativePath);
    static std::shared_ptr<Texture> FromColor(const Color& c, int size = 4);
    static std::shared_ptr<Texture> Checker(const Color& a, const Color& b, int size = 64, int cells = 8);
    // Vertical gradient from `bottom` to `top`.
    static std::shared_ptr<Texture> Gradient(const Color& bottom, const Color& top, int width = 4,
                                             int height = 64);
    // A soft round spot, white with alpha falling to 0 at the edge (particles, glows).
    static std::shared_ptr<Texture> SoftDot(int size = 64);
    static std::shared_ptr<Texture> White();
    static std::shared_ptr<Texture> Missing();

    // Internal to the GL backend.
    mutable unsigned gpuName = 0;
    mutable uint64_t gpuVersion = 0;
    mutable uint32_t gpuGeneration = 0;

  private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    uint64_t version_ = 1;
};

}  // namespace kv
