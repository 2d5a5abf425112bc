// Shows a window's frames from a thread of its own when the GL driver is a software rasterizer.
//
// A software rasterizer's swap waits for the whole frame to be drawn and then copies it to the
// display, so the game's thread would sit idle in it while the rasterizer's threads have nothing
// to start on. Here the game draws into an offscreen context instead (as a headless run does),
// into two targets in turn. When a frame has been handed over, the one before it, which has had
// that frame's time to be drawn, is read back (a copy, nothing left to wait for) and this thread
// puts it into the window's own surface and shows it while the game prepares the next. One frame
// is in flight, as with a double-buffered window. The pixels are the same; on a real GPU this
// would only cost, and the window keeps its plain swap there.
//
// Every call but the thread's own loop comes from the game's thread.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct SDL_Window;

namespace kv {

class HeadlessContext;

class PresentThread {
  public:
    PresentThread();
    ~PresentThread();
    PresentThread(const PresentThread&) = delete;
    PresentThread& operator=(const PresentThread&) = delete;

    // Makes the offscreen context and the window's surface at width x height and starts the
    // thread. False (and logged) when either cannot be had; nothing is left running then.
    bool Start(SDL_Window* window, int width, int height);
    // Shows the frame in flight, then stops the thread and drops the offscreen context.
    void Stop();
    bool running() const { return thread_.joinable(); }

    // The offscreen context the game draws with while this runs, and its target for the next frame.
    bool MakeCurrent();
    unsigned framebuffer() const { return fbo_[next_]; }
    void* GetProcAddress(const char* name) const;
    // Reads back the frame just drawn and hands the one before it to the thread.
    void Present();
    // Shows the frame still held back and waits until the thread has put it on the screen.
    void WaitShown();
    // Follows the window to a new drawable size.
    void Resize(int width, int height);

  private:
    struct Job {
        const unsigned char* pixels = nullptr;  // bottom row first, as GL reads them
        int width = 0, height = 0;
    };
    bool MakeTargets(int width, int height);
    void DropTargets();
    void Loop();
    void WaitIdle();
    bool Prepare(int width, int height);  // targets, pixel buffers and the window surface
    void ShowFrame(const Job& job);       // on the thread
    void Show(int slot);                  // reads the target back and hands it to the thread

    SDL_Window* window_ = nullptr;
    void* surface_ = nullptr;  // the window's SDL_Surface, fetched on the game's thread
    std::unique_ptr<HeadlessContext> offscreen_;
    bool bgra_ = false;  // frames read back in the window surface's own byte order
    unsigned fbo_[2] = {0, 0}, color_[2] = {0, 0}, depth_[2] = {0, 0};
    void* fence_[2] = {nullptr, nullptr};  // set when the target's frame is handed over
    std::vector<unsigned char> pixels_[2];
    int next_ = 0;  // the target the next frame is drawn into
    int width_ = 0, height_ = 0;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Job job_;
    bool busy_ = false;  // a job is posted or being shown
    bool quit_ = false;
};

}  // namespace kv
