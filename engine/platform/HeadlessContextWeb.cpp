// The web build's HeadlessContext: a page draws only into its canvas (WebGL 2 through the
// Window), so there is no offscreen context to make and callers fall back as on a machine
// without EGL.
#include "engine/core/Log.h"
#include "engine/platform/HeadlessContext.h"

namespace kv {

HeadlessContext::HeadlessContext() = default;
HeadlessContext::~HeadlessContext() = default;

bool HeadlessContext::Create(int, int) {
    Log::Warning("HeadlessContext", "no offscreen drawing in the web build; the page draws into its canvas");
    return false;
}
void HeadlessContext::Destroy() {
    display_ = context_ = surface_ = frameFence_ = nullptr;
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}
bool HeadlessContext::Resize(int, int) {
    return false;
}
bool HeadlessContext::Available() {
    return false;
}
bool HeadlessContext::MakeCurrent() {
    return false;
}
void HeadlessContext::Present() {}
void* HeadlessContext::GetProcAddress(const char*) const {
    return nullptr;
}
bool HeadlessContext::CreateTarget() {
    return false;
}
void HeadlessContext::DestroyTarget() {}

}  // namespace kv
