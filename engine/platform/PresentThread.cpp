/*
 * Moves finished frames from two offscreen targets to the window through a second thread. The
 * game's thread does the GL work: Present fences the frame just drawn, switches targets and passes
 * the other one to Show, which reads it into a pixel buffer and posts a job. The second thread, in
 * Loop, copies that buffer into the window surface and clears busy_. The mutex guards job_, busy_
 * and quit_; the pixel buffers, surface_ and bgra_ have no lock of their own and may change only
 * after WaitIdle.
 */
#include "engine/platform/PresentThread.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/GL.h"

namespace kv {

namespace {
constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT
constexpr uint64_t kFenceWaitNs = 2'000'000'000ull;

// Needs a current context. Compares whole names one by one, so a longer extension name with the
// same beginning does not count as a match.
bool HasExtension(const char* name) {
    GLint n = 0;
    gl::GetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e = reinterpret_cast<const char*>(gl::GetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

// Blue, green, red, then a spare byte, which is how GL_BGRA_EXT lays a pixel out.
bool IsBgrx(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}
}  // namespace

PresentThread::PresentThread() = default;

PresentThread::~PresentThread() {
    Stop();
}

bool PresentThread::MakeCurrent() {
    return offscreen_ && offscreen_->MakeCurrent();
}

void* PresentThread::GetProcAddress(const char* name) const {
    return offscreen_ ? offscreen_->GetProcAddress(name) : nullptr;
}

// On failure the offscreen context is dropped again and running() stays false, so the caller can
// go on with the window's own swap.
bool PresentThread::Start(SDL_Window* window, int width, int height) {
    if (running() || !window) return false;
    window_ = window;
    // The window's surface must be the platform's own shared memory, not a texture that SDL
    // would draw through GL on this very window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    offscreen_ = std::make_unique<HeadlessContext>();
    // Its own target goes unused: the frames go into the two made here.
    if (!offscreen_->Create(1, 1)) {
        Log::Info("PresentThread", "no offscreen context; the window swaps its own buffers");
        offscreen_.reset();
        return false;
    }
    // Both are needed: one to store the texture in that order, the other to read it back. Create
    // has left its context current, so the query works here.
    bgra_ = HasExtension("GL_EXT_texture_format_BGRA8888") && HasExtension("GL_EXT_read_format_bgra");
    if (!Prepare(width, height)) {
        DropTargets();
        offscreen_.reset();
        return false;
    }
    // Stop leaves quit_ set, so a restart has to clear it. No lock is needed before the thread
    // exists.
    quit_ = busy_ = false;
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void PresentThread::Stop() {
    if (!running()) return;
    // Comes first because it needs the thread alive to show the last frame. The GL objects go
    // after the join, with their context current, and the context goes last.
    WaitShown();
    {
        // Set under the lock so the change cannot fall between the thread's test of quit_ and its
        // going to sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
    offscreen_->MakeCurrent();
    DropTargets();
    offscreen_.reset();
}

bool PresentThread::MakeTargets(int width, int height) {
    for (int i = 0; i < 2; ++i) {
        gl::GenTextures(1, &color_[i]);
        gl::BindTexture(GL_TEXTURE_2D, color_[i]);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // In the window surface's byte order where offered, so reading back is a plain copy.
        if (bgra_)
            gl::TexImage2D(GL_TEXTURE_2D, 0, GLint(kBgra), width, height, 0, kBgra, GL_UNSIGNED_BYTE,
                           nullptr);
        else
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::GenRenderbuffers(1, &depth_[i]);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth_[i]);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        gl::GenFramebuffers(1, &fbo_[i]);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_[i], 0);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_[i]);
        const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Info("PresentThread", "the " + std::to_string(width) + "x" + std::to_string(height) +
                                           " frame target is incomplete (status " + std::to_string(status) +
                                           ")");
            // Returns with some objects already made; their names are in the members, so
            // DropTargets can release them.
            return false;
        }
    }
    gl::BindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Needs the offscreen context current. Zero names are skipped, so it also clears up a half-made
// set, and zeroing them makes a second call harmless.
void PresentThread::DropTargets() {
    for (int i = 0; i < 2; ++i) {
        if (fence_[i]) gl::DeleteSync(static_cast<GLsync>(fence_[i]));
        fence_[i] = nullptr;
        if (fbo_[i]) gl::DeleteFramebuffers(1, &fbo_[i]);
        if (color_[i]) gl::DeleteTextures(1, &color_[i]);
        if (depth_[i]) gl::DeleteRenderbuffers(1, &depth_[i]);
        fbo_[i] = color_[i] = depth_[i] = 0;
    }
}

bool PresentThread::Prepare(int width, int height) {
    // A window can report a zero size, which would give an incomplete framebuffer, so each side is
    // at least 1.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // SDL invalidates the old surface when the window changes size, so it is fetched again on each
    // Prepare.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        Log::Info("PresentThread", std::string("no window surface (") + SDL_GetError() +
                                       "); the window swaps its own buffers");
        return false;
    }
    // Any other surface layout needs a conversion, so the frames are then read as RGBA and
    // ShowFrame converts them row by row.
    if (!IsBgrx(surface->format->format)) bgra_ = false;
    surface_ = surface;
    offscreen_->MakeCurrent();
    if (!MakeTargets(width_, height_)) return false;
    // Four bytes a pixel: 1920 x 1080 takes 8,294,400. The cast comes first so the product is
    // computed in size_t and not in int.
    for (auto& p : pixels_) p.assign(size_t(width_) * height_ * 4, 0);
    next_ = 0;
    return true;
}

void PresentThread::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return !busy_; });
}

void PresentThread::Present() {
    if (!running()) return;  // the frame's drawing made the offscreen context current
    // The slots alternate. With next_ at 0, the first Present fences slot 0 and finds no fence in
    // slot 1, so nothing is shown; the second fences slot 1 and shows slot 0. A frame therefore
    // appears one Present late.
    const int cur = next_, prev = next_ ^ 1;
    if (fence_[cur]) gl::DeleteSync(static_cast<GLsync>(fence_[cur]));
    fence_[cur] = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl::Flush();
    next_ = prev;
    // Show the frame before, which has had this whole frame's time to be drawn; the next frame
    // draws over its target once it has been read.
    if (fence_[prev]) Show(prev);
}

void PresentThread::WaitShown() {
    if (!running()) return;
    offscreen_->MakeCurrent();
    // Present has already switched next_, so the other slot holds the newest frame. Show clears
    // its fence, so calling this twice does not show the frame again.
    const int held = next_ ^ 1;
    if (fence_[held]) Show(held);
    WaitIdle();
}

// The slot must have a fence and the offscreen context must be current. The wait is limited to two
// seconds, after which the read goes ahead anyway.
void PresentThread::Show(int slot) {
    gl::ClientWaitSync(static_cast<GLsync>(fence_[slot]), GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
    gl::DeleteSync(static_cast<GLsync>(fence_[slot]));
    fence_[slot] = nullptr;
    WaitIdle();  // the thread may still be showing from this buffer
    std::vector<unsigned char>& pixels = pixels_[slot];
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_[slot]);
    // Rows of four-byte pixels are always a multiple of 4, so GL adds no padding and the rows lie
    // width * 4 bytes apart, as ShowFrame expects.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl::ReadPixels(0, 0, width_, height_, bgra_ ? kBgra : GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // There is one job slot. The WaitIdle above guarantees that the previous job is finished,
        // so it is not overwritten.
        job_ = {pixels.data(), width_, height_};
        busy_ = true;
    }
    wake_.notify_all();
}

void PresentThread::Resize(int width, int height) {
    if (!running() || (width == width_ && height == height_)) return;
    // The thread may be reading the pixel buffers and the surface that Prepare replaces. A frame
    // still held back is not shown: its fence and target are dropped.
    WaitIdle();
    offscreen_->MakeCurrent();
    DropTargets();
    if (!Prepare(width, height))
        Log::Error("PresentThread",
                   "frames at " + std::to_string(width) + "x" + std::to_string(height) + " may not show");
}

void PresentThread::ShowFrame(const Job& job) {
    auto* surface = static_cast<SDL_Surface*>(surface_);
    // A frame that cannot be shown is skipped. Loop still clears busy_ afterwards, so the game's
    // thread does not hang in WaitIdle.
    if (!surface || SDL_LockSurface(surface) != 0) return;
    // The sizes can differ, so the copy is clipped to the smaller. Counting starts from the top: a
    // 4-row frame on a 3-row surface shows GL rows 3, 2 and 1 and loses row 0, the bottom one.
    const int w = std::min(job.width, surface->w), h = std::min(job.height, surface->h);
    const size_t srcPitch = size_t(job.width) * 4;
    auto* dst = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < h; ++y) {
        // GL reads the bottom row first; the window's surface starts at the top.
        const unsigned char* src = job.pixels + size_t(job.height - 1 - y) * srcPitch;
        unsigned char* row = dst + size_t(y) * surface->pitch;
        if (bgra_)
            std::memcpy(row, src, size_t(w) * 4);
        else
            SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ABGR8888, src, int(srcPitch), surface->format->format,
                              row, surface->pitch);
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

void PresentThread::Loop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || busy_; });
            // A job posted before the quit is still shown; the thread ends only when none is left.
            if (quit_ && !busy_) break;
            job = job_;
        }
        // Runs without the lock so the game's thread can go on drawing. busy_ stays true
        // meanwhile, which keeps Show and Resize away from the buffer being read.
        ShowFrame(job);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        // Both threads sleep on the same condition variable, each with its own test; this wakes a
        // game thread waiting in WaitIdle.
        wake_.notify_all();
    }
}

}  // namespace kv
