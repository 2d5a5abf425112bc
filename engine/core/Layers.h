// Names of the 32 object layers, shared by content files, physics and cameras.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

class Layers {
  public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static uint32_t Mask(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace kv
