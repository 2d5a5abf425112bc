#include "app/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PrefsStore.h"

namespace {
GameApp* g_app = nullptr;
int64_t g_syncedCommits = -1;
int g_frames = 0;

// The data folder lives in memory; the page's storage gets a copy (the page coalesces calls).
void SyncDataFolder() {
    EM_ASM({
        if (Module.korvaneSyncData) Module.korvaneSyncData();
    });
}

void SyncAfterCommit() {
    int64_t commits = kv::PrefsStore::Instance().CommitCount();
    if (commits == g_syncedCommits) return;
    g_syncedCommits = commits;
    SyncDataFolder();
}

void OneFrame() {
    if (g_app->Frame()) {
        ++g_frames;
        SyncAfterCommit();
        return;
    }
    emscripten_cancel_main_loop();
    const int status = g_app->Finish();
    delete g_app;
    g_app = nullptr;
    SyncDataFolder();
    EM_ASM(
        {
            if (Module.onGameExit) Module.onGameExit($0);
        },
        status);
}
}  // namespace

extern "C" {
// The page went to the background or is being closed: the game pauses and saves, as a phone's
// app does, and the save is written to the page's storage before the tab may be dropped.
EMSCRIPTEN_KEEPALIVE void kv_web_page_hidden() {
    kv::Application::NotifyPause(true);
    if (g_app) kv::PrefsStore::Instance().Save();
    g_syncedCommits = -1;
    SyncAfterCommit();
}
EMSCRIPTEN_KEEPALIVE void kv_web_page_shown() {
    kv::Application::NotifyPause(false);
}
// Frames run so far, for the page (and a test waiting on the game rather than on a clock).
EMSCRIPTEN_KEEPALIVE int kv_web_frames() {
    return g_frames;
}
}

int RunMainLoop(std::unique_ptr<GameApp> app) {
    g_app = app.release();
    // 0 frames a second with the timer below: one frame per timer tick of 1000/60 ms.
    emscripten_set_main_loop(OneFrame, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / 60);
    return 0;
}

#else

int RunMainLoop(std::unique_ptr<GameApp> app) {
    while (app->Frame()) {
    }
    return app->Finish();
}

#endif
