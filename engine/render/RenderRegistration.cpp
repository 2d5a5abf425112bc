#include "engine/render/RenderRegistration.h"

namespace kv {

// Scene files name components through the content registry, which is not built yet; until it
// is, drawing components are created in code and this does nothing.
void RegisterRenderComponents() {}

}  // namespace kv
