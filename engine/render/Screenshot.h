// Screenshots to PNG (stb_image_write).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

class Engine;

class Screenshot {
  public:
    // Saves the last frame the current RenderModule drew. False (logged) for the null backend
    // or when the file cannot be written.
    static bool Save(const std::string& path);
    // Writes RGBA pixels (rows from the top) as a PNG.
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
};

// Draws the engine's scene once at width x height and writes it to `path`. Uses the engine's
// RenderModule when it is drawing at that size; otherwise draws through a temporary offscreen
// context (works with no display). False (logged) when nothing can draw or the file fails.
bool RenderSceneToPng(Engine& engine, const std::string& path, int width, int height);

}  // namespace kv
