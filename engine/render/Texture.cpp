/*
 * Keeps an image as RGBA bytes in memory and fills it from a file, a caller's buffer or a small
 * pattern generator. Loading goes from the content path check to stb_image and then into the pixel
 * store, and a failure on that path ends in the shared checker. The generators write pixel by
 * pixel into a new texture. Single-pixel writes do not bump the version, while resizing or
 * replacing the whole buffer does, so code that edits a texture already in use must call Apply()
 * itself.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

namespace kv {
namespace {
uint8_t ToByte(float v) {
    // Clamping comes first so that out-of-range colours saturate instead of wrapping in the cast;
    // 0.5 gives 127.5, which rounds to 128.
    return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

Texture::Texture(int width, int height, const Color& fill) {
    Resize(width, height);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

// The version and GPU fields are left at their defaults, so the copy never shares, or releases,
// the source's GPU texture.
Texture::Texture(const Texture& o)
    : name(o.name),
      filterMode(o.filterMode),
      wrapMode(o.wrapMode),
      mipmaps(o.mipmaps),
      width_(o.width_),
      height_(o.height_),
      rgba_(o.rgba_) {}

Texture::~Texture() {
    gpu::ReleaseTexture(gpuName, gpuGeneration);
}

// Old pixels are discarded, not rescaled: the new area is transparent black. Negative sizes become
// 0, which leaves an empty buffer.
void Texture::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    rgba_.assign(size_t(width_) * height_ * 4, 0);
    Apply();
}

Color Texture::GetPixel(int x, int y) const {
    // An empty texture has to leave here, because the clamps below would get an upper bound of -1
    // and there is no byte to read.
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Writes outside the image are dropped, unlike reads, which clamp to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::SetPixels32(const std::vector<uint8_t>& rgba, int width, int height) {
    // On a mismatch the old size and pixels stay as they were, so the buffer always fits the
    // stored dimensions.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) {
        Log::Warning("Texture::SetPixels32", "pixel count does not match " + std::to_string(width) + "x" +
                                                 std::to_string(height) + " in " + name);
        return;
    }
    width_ = width;
    height_ = height;
    rgba_ = rgba;
    Apply();
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // Image files store the top row first; textures keep v = 0 at the bottom.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for four channels whatever the file holds, which the byte count below
    // relies on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("Texture::Load", "cannot read " + path + " (" + stbi_failure_reason() +
                                          "); using the missing-texture checker");
        return Missing();
    }
    auto t = std::make_shared<Texture>();
    // With no slash, find_last_of gives npos and adding 1 wraps to 0, so the whole path becomes
    // the name.
    t->name = path.substr(path.find_last_of('/') + 1);
    t->SetPixels32(std::vector<uint8_t>(data, data + size_t(w) * h * 4), w, h);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::LoadContent(const std::string& relativePath) {
    if (relativePath.find("..") != std::string::npos) {
        Log::Warning("Texture::LoadContent", "refused a path leaving the content folder: " + relativePath);
        return Missing();
    }
    return Load(content::ContentDir() + "/" + relativePath);
}

std::shared_ptr<Texture> Texture::FromColor(const Color& c, int size) {
    auto t = std::make_shared<Texture>(size, size, c);
    t->name = "color";
    return t;
}

std::shared_ptr<Texture> Texture::Checker(const Color& a, const Color& b, int size, int cells) {
    auto t = std::make_shared<Texture>(size, size);
    t->name = "checker";
    // Both max calls matter: cells of 0 would divide by zero here, and size 4 with 8 cells would
    // give a cell of 0 and divide by zero in the loop.
    int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) & 1) ? b : a);
    return t;
}

std::shared_ptr<Texture> Texture::Gradient(const Color& bottom, const Color& top, int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    t->name = "gradient";
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 makes the last row exactly `top`; a single row takes `bottom`.
        float f = height > 1 ? float(y) / float(height - 1) : 0.f;
        Color c{Lerp(bottom.r, top.r, f), Lerp(bottom.g, top.g, f), Lerp(bottom.b, top.b, f),
                Lerp(bottom.a, top.a, f)};
        for (int x = 0; x < width; ++x) t->SetPixel(x, y, c);
    }
    return t;
}

std::shared_ptr<Texture> Texture::SoftDot(int size) {
    auto t = std::make_shared<Texture>(size, size);
    t->name = "soft dot";
    t->wrapMode = TextureWrapMode::Clamp;
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre and scaled so that 1 is the rim;
            // corners exceed 1 and clamp to alpha 0.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = std::clamp(1.f - d, 0.f, 1.f);
            // Squaring softens the falloff: halfway out, alpha is 0.25 instead of 0.5.
            t->SetPixel(x, y, {1, 1, 1, a * a});
        }
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> t = [] {
        auto w = FromColor(Color::white());
        w->name = "white";
        return w;
    }();
    return t;
}

// One instance is shared by every failed load, so changing its pixels or settings changes all of
// those users.
std::shared_ptr<Texture> Texture::Missing() {
    static std::shared_ptr<Texture> t = [] {
        auto m = Checker({1, 0, 1, 1}, {0, 0, 0, 1}, 16, 4);
        m->name = "missing";
        m->filterMode = FilterMode::Point;
        return m;
    }();
    return t;
}

}  // namespace kv
