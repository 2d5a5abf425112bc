// Makes the drawing components known to scene and template files.
#pragma once

namespace kv {
void RegisterRenderComponents();
}
