// The web build's PresentThread: a page has one thread for its GL context and the browser shows
// the canvas itself, so there is nothing to start and the window presents as it always does.
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/PresentThread.h"

namespace kv {

PresentThread::PresentThread() = default;
PresentThread::~PresentThread() = default;

bool PresentThread::Start(SDL_Window*, int, int) {
    return false;
}
void PresentThread::Stop() {}
bool PresentThread::MakeCurrent() {
    return false;
}
void* PresentThread::GetProcAddress(const char*) const {
    return nullptr;
}
void PresentThread::Present() {}
void PresentThread::WaitShown() {}
void PresentThread::Resize(int, int) {}

}  // namespace kv
