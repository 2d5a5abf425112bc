// Shared garage materials built once per process: a paint surface with a colour and a finish
// (0 matte ... 1 mirror), and the see-through ghost look.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace kv {
class Material;
}

namespace PaintMaterials {
std::shared_ptr<kv::Material> Surface(const std::string& name, const kv::Color& c, float finish);
std::shared_ptr<kv::Material> Glow(const std::string& name, const kv::Color& c);
std::shared_ptr<kv::Material> Ghost();
}  // namespace PaintMaterials
