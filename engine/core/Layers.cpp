/*
 * Keeps one process-wide table of 32 layer names, filled with the built-in defaults on first use
 * and searched in index order.
 */
#include "engine/core/Layers.h"

#include <array>

namespace kv {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots are skipped, so an empty name finds no layer, and of two layers with the same
    // name the lower index wins.
    for (int i = 0; i < 32; ++i)
        if (!Names()[i].empty() && Names()[i] == name) return i;
    return -1;
}
std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}
void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

}  // namespace kv
