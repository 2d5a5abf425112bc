/*
 * Keeps one process-wide state behind static methods: the quit, focus and pause flags, the frame
 * cap and the subscribers. NotifyFocus and NotifyPause store a changed value, then call the
 * handlers of that kind through Raise. Stop signals take a separate path: the handler writes one
 * atomic integer that stopSignal() reads, so it never touches the shared state. That state has no
 * lock, so its callers must share one thread.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace kv {
namespace {
struct Sub {
    int id;
    int kind;  // 0 focus, 1 pause
    std::function<void(bool)> fn;
};
struct AppState {
    bool quit = false;
    bool focused = true;
    bool paused = false;
    int targetFps = 60;
    int nextId = 1;
    std::vector<Sub> subs;
};
volatile sig_atomic_t g_stopSignal = 0;

// Keeps the first signal: SIGINT followed by SIGTERM leaves SIGINT. Storing a sig_atomic_t is
// among the few things a handler may do, so no logging or locking belongs here.
extern "C" void OnStopSignal(int sig) {
    if (g_stopSignal == 0) g_stopSignal = sig;
}

AppState& A() {
    static AppState a;
    return a;
}
// Handlers run in subscription order. One removed during the round is still called from the copy,
// and one added waits for the next round.
void Raise(int kind, bool value) {
    // A copy, so handlers may subscribe or unsubscribe while being called.
    std::vector<Sub> subs = A().subs;
    for (auto& s : subs)
        if (s.kind == kind) s.fn(value);
}
int Add(int kind, std::function<void(bool)> fn) {
    int id = A().nextId++;
    A().subs.push_back({id, kind, std::move(fn)});
    return id;
}
}  // namespace

void Application::Quit() {
    A().quit = true;
}
bool Application::quitRequested() {
    return A().quit;
}
void Application::ClearQuit() {
    A().quit = false;
}

void Application::CatchStopSignals() {
    // SDL reads this hint when it starts its events, so this call belongs before SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int Application::stopSignal() {
    return int(g_stopSignal);
}

bool Application::IsOpenableURL(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    bool schemeOk = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    if (!schemeOk) return false;
    // Control characters have no place in an address and could confuse a launcher.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("Application::OpenURL",
                     "refused an address that is not http or https: " + url.substr(0, 64));
        return false;
    }
    // SDL hands the address to the desktop's launcher as one argument; no shell sees it.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Application::OpenURL", std::string("could not open ") + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

int Application::targetFrameRate() {
    return A().targetFps;
}
void Application::setTargetFrameRate(int fps) {
    A().targetFps = fps;
}

bool Application::isFocused() {
    return A().focused;
}
bool Application::isPaused() {
    return A().paused;
}

int Application::OnFocusChanged(std::function<void(bool)> fn) {
    return Add(0, std::move(fn));
}
int Application::OnPause(std::function<void(bool)> fn) {
    return Add(1, std::move(fn));
}

// Ids start at 1 and are not reused until ResetForTests, so 0 or a stale id removes nothing.
void Application::Unsubscribe(int id) {
    auto& v = A().subs;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Sub& s) { return s.id == id; }), v.end());
}

void Application::NotifyFocus(bool hasFocus) {
    if (A().focused == hasFocus) return;
    // Stored before Raise so that a handler asking isFocused() gets the new value. Focus starts as
    // true, so a first NotifyFocus(true) calls nobody.
    A().focused = hasFocus;
    Raise(0, hasFocus);
}

void Application::NotifyPause(bool paused) {
    if (A().paused == paused) return;
    A().paused = paused;
    Raise(1, paused);
}

void Application::ResetForTests() {
    A() = AppState{};
    g_stopSignal = 0;
}

}  // namespace kv
