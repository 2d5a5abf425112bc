#include "app/GameApp.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>

#include "app/Autopilot.h"
#include "app/Replay.h"
#include "app/RunSummary.h"
#include "app/Version.h"
#include "engine/alloc/AllocCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "game/GameRegistration.h"
#include "game/GameStart.h"
#include "game/profile/DateTime.h"
#include "game/profile/RenderScaleSetting.h"

namespace fs = std::filesystem;

namespace {
// Notices a run whose game time has all but stopped: every kWindow seconds of frames it checks
// that the game moved on by a share of that. The longest still a game gives on purpose (the
// wait for a free tank, ten minutes) fits inside one window with play either side of it.
class StandStillGuard {
  public:
    static constexpr double kWindow = 900;
    static constexpr double kMinShare = 0.05;
    // Call after each frame with its real step and the game time; true when it stood still.
    bool Step(double realStep, double gameTime) {
        stepped_ += realStep;
        if (stepped_ < kWindow) return false;
        moved_ = gameTime - windowStart_;
        stepped_ = 0;
        windowStart_ = gameTime;
        return moved_ < kWindow * kMinShare;
    }
    std::string Describe() const {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.1f s of game time in %.0f s of frames", moved_, kWindow);
        return buf;
    }

  private:
    double stepped_ = 0;
    double windowStart_ = 0;
    double moved_ = 0;
};

}  // namespace

struct GameApp::Impl {
    std::unique_ptr<kv::Window> window;
    std::unique_ptr<kv::HeadlessContext> offscreen;
    std::unique_ptr<kv::Engine> engine;
    std::unique_ptr<Autopilot> autopilot;
    RunTracker tracker;
    SteadyFrames steady;
    // The run in progress, between Start and Finish.
    std::optional<Replay> replay;
    Replay record;
    fs::path data;
    fs::path scratch;
    uint64_t seed = 0;
    bool headless = false;
    bool fixedStep = false;
    float step = 1.f / 60.f;
    std::string level;
    long long frame = 0;
    size_t nextEvent = 0;
    bool levelSeen = false;
    std::chrono::steady_clock::time_point levelAsked;
    kv::AudioModule* audio = nullptr;
    int pauseSub = 0;
    bool profileFound = false;
    bool screenshotTaken = false;
    std::chrono::steady_clock::time_point firstFrameDone{};
    // When each of the last frames ended, for the frame rate once the render scale has settled.
    static constexpr int kLateFrames = 600;
    std::array<std::chrono::steady_clock::time_point, kLateFrames + 1> frameEnds{};
    std::chrono::steady_clock::time_point loopEnd{};
    int stopSignal = 0;
    StandStillGuard guard;
    std::optional<GameState> stoodStill;
};

GameApp::GameApp(Options options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

GameApp::~GameApp() {
    // The engine's objects go before the contexts they draw with.
    impl_->autopilot.reset();
    impl_->engine.reset();
    impl_->offscreen.reset();
    impl_->window.reset();
}

std::chrono::steady_clock::time_point ProcessStart() {
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

namespace {
// 16-bit stereo PCM at the mixer's rate.
bool WriteWav(const std::string& path, const std::vector<float>& stereo) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t rate = kv::AudioClip::kSampleRate, bytes = uint32_t(stereo.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float v : stereo) {
        const auto s = int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767));
        f.write(reinterpret_cast<const char*>(&s), 2);
    }
    return bool(f);
}
// The wall clock now, as UTC ticks and the local zone's offset.
std::pair<int64_t, int64_t> WallClockNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t utc = DateTime::FromCivil(1970, 1, 1).ticks +
                  std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
    return {utc, DateTime::Now().ticks - utc};
}

std::string ReplayName() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "run-%Y%m%d-%H%M%S", &tm);
    return std::string(buf) + "-" + std::to_string(::getpid()) + ".kvreplay";
}

uint64_t TimeSeed() {
    return uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^ 0x5deece66dULL;
}
}  // namespace

int GameApp::Run() {
    int status = 0;
    if (!Start(status)) return status;
    while (Frame()) {
    }
    return Finish();
}

bool GameApp::Start(int& status) {
    Impl& m = *impl_;
    const Options& o = options_;
    // A replay that cannot be played is refused before anything starts.
    std::optional<Replay>& replay = m.replay;
    status = 2;
    if (!o.replay.empty()) {
        Replay r;
        std::string err;
        if (!Replay::Read(o.replay, r, err)) {
            std::fprintf(stderr, "korvane: cannot replay %s\n", err.c_str());
            return false;
        }
        if (!r.fixedStep) {
            std::fprintf(stderr,
                         "korvane: cannot replay %s: it was played in real time; only runs with a fixed "
                         "frame step (--fixed-dt, or headless) replay exactly\n",
                         o.replay.c_str());
            return false;
        }
        replay = std::move(r);
    }
    // Before SDL starts, which would otherwise take SIGINT and SIGTERM for itself.
    kv::Application::CatchStopSignals();

    status = 1;
    fs::path& data = m.data;
    data = o.dataDir.empty() ? kv::PrefsStore::DefaultDataDir() : fs::path(o.dataDir);
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "korvane: cannot create the data folder %s: %s\n", data.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    kv::Log::SetFile((data / "korvane.log").string());
    kv::Log::Info("korvane", "korvane " + KorvaneVersion() + " starting");
    kv::Log::Info("korvane", "data folder " + data.string());
    // A replay plays on a copy of the profile its run started from; the player's own is not touched.
    const fs::path& scratch = m.scratch = data / "replays" / ("scratch-" + std::to_string(::getpid()));
    // When the store can only run in memory it says why, once.
    // A replay started from the profile it carries: found when that held anything.
    m.profileFound = replay ? !replay->profile.empty() : fs::exists(data / kv::PrefsStore::kFileName, ec);
    kv::PrefsStore::Instance().Open(replay ? scratch : data);
    if (replay) replay->RestoreProfile();
    // The scheme as the settings' toggle keeps it, read when the game loads its settings.
    if (!o.controls.empty() && !replay)
        kv::PrefsStore::Instance().SetInt("swipe", o.controls == "swipe" ? 1 : 0);

    const uint64_t seed = m.seed = replay ? replay->seed : o.seed ? *o.seed : TimeSeed();
    Replay& record = m.record;
    record.gameVersion = KorvaneVersion();
    record.profile = Replay::SnapshotProfile();
    kv::Application::ClearQuit();

    m.engine = std::make_unique<kv::Engine>();
    kv::Engine& engine = *m.engine;
    engine.AddModule(std::make_unique<kv::InputModule>());
    engine.AddModule(std::make_unique<kv::PhysicsModule>());

    bool& headless = m.headless = o.headless;
    if (!headless) {
        m.window = std::make_unique<kv::Window>();
        kv::WindowSettings ws;
        ws.width = o.width;
        ws.height = o.height;
        ws.presentThread = !o.swapOnMain;
        if (!m.window->Open(ws)) {
            m.window.reset();
            headless = true;
            std::fprintf(stderr, "korvane: no display found; running headless\n");
        }
    }
    if (m.window) {
        engine.AddModule(std::make_unique<kv::RenderModule>(m.window.get()));
    } else if (!o.screenshot.empty() || o.offscreen) {
        m.offscreen = std::make_unique<kv::HeadlessContext>();
        if (m.offscreen->Create(o.width, o.height)) {
            engine.AddModule(std::make_unique<kv::RenderModule>(m.offscreen.get()));
        } else {
            m.offscreen.reset();
            engine.AddModule(std::make_unique<kv::RenderModule>());
        }
    } else {
        engine.AddModule(std::make_unique<kv::RenderModule>());
    }
    if (!m.window) kv::Screen::SetSize(o.width, o.height);  // nothing else sizes the screen headless
    // No game code reads what the cameras see, so a run that draws nothing need not work it out.
    if (auto* render = engine.GetModule<kv::RenderModule>(); !render->isDrawing())
        render->nullBackendCulls = false;
    {
        float scale = o.renderScale;
        if (scale < 0) scale = o.screenshot.empty() ? RenderScaleSetting::Load() : 1.f;
        engine.GetModule<kv::RenderModule>()->setRenderScaleMode(scale);
    }
    auto* audio = m.audio = engine.AddModule(std::make_unique<kv::AudioModule>(m.window != nullptr));
    if (!o.recordAudio.empty()) audio->StartRecording();
    // Going to the background is a save point; the game itself pauses through its own listeners.
    m.pauseSub = kv::Application::OnPause([](bool paused) {
        if (paused) kv::PrefsStore::Instance().Save();
    });

    RegisterGameComponents();
    InstallGameContent(engine);
    kv::content::InstallSceneResolver(engine);
    kv::Random::InitState(seed);
    GameStart::Seed(seed);

    std::string startError;
    m.levelAsked = std::chrono::steady_clock::now();
    // With no level named the game (and the autopilot) starts at the splash, then the main menu.
    const std::string& level = m.level = replay ? replay->level : o.level;
    // A run with a fixed frame step keeps its own wall clock, stepped with its frames, so what
    // the game reads from it comes again in a replay.
    const bool fixedStep = m.fixedStep = replay || headless || o.fixedDt > 0;
    const float step = m.step = replay ? replay->frameStep : o.fixedDt > 0 ? o.fixedDt : 1.f / 60.f;
    long long& frame = m.frame;
    std::tie(record.wallClockUtc, record.wallClockOffset) = WallClockNow();
    if (replay) record.wallClockUtc = replay->wallClockUtc, record.wallClockOffset = replay->wallClockOffset;
    if (fixedStep)
        SetWallClock(
            {[&frame, &record, step] { return record.wallClockUtc + int64_t(double(frame) * step * 1e7); },
             [&record](int64_t) { return record.wallClockOffset; }});
    record.seed = seed;
    record.level = level;
    record.frameStep = step;
    record.fixedStep = fixedStep;
    // Every input event as the input layer applies it, the autopilot's included; a replay takes
    // no input but its own.
    if (replay)
        kv::Input::SetDeviceInput(false);
    else {
        // Room for a long session's input (640 KB): recording it in play allocates nothing.
        record.events.reserve(16384);
        kv::Input::SetEventTap([&record, &frame](const kv::Input::RawEvent& e) {
            record.events.push_back({frame, e});
        });
    }
    if (!GameStart::Begin(level, startError)) {
        std::fprintf(stderr, "korvane: %s\n", startError.c_str());
        return false;
    }
    if (o.autoplay) m.autopilot = std::make_unique<Autopilot>(seed, level);
    status = 0;
    return true;
}

bool GameApp::Frame() {
    Impl& m = *impl_;
    const Options& o = options_;
    kv::Engine& engine = *m.engine;
    const std::optional<Replay>& replay = m.replay;
    long long& frame = m.frame;
    const float step = m.step;
    // A stop signal ends the run as closing the window does: saved and reported.
    if ((m.stopSignal = kv::Application::stopSignal()) != 0) {
        kv::Log::Info("korvane", "stopped by signal " + std::to_string(m.stopSignal));
        return false;
    }
    if (o.frames >= 0 && frame >= o.frames) return false;
    if (replay && frame >= replay->frames) return false;
    if (o.seconds >= 0 && kv::Time::timeAsDouble() >= o.seconds) return false;
    if (kv::Application::quitRequested()) return false;
    float dt = step;
    if (m.window && o.fixedDt <= 0 && !replay) dt = m.window->PaceFrame();
    if (m.window && replay) m.window->PaceFrame();  // watched at the pace it was played
    if (m.window && kv::Application::isPaused()) {
        // In the background nothing runs but the event pump that brings us back.
        engine.GetModule<kv::InputModule>()->BeginFrame();
        return true;
    }
    if (m.autopilot) m.autopilot->BeforeFrame(engine, dt);
    while (replay && m.nextEvent < replay->events.size() && replay->events[m.nextEvent].frame == frame)
        kv::Input::InjectRecorded(replay->events[m.nextEvent++].e);
    m.steady.Before(engine);
    kv::AllocCounter::Scope frameAllocations;
    kv::AllocCounter::TraceArm(true);
    auto t0 = std::chrono::steady_clock::now();
    engine.Tick(dt);
    double tick = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (observer_) observer_(frame, tick);
    // Frames per second from the end of the first frame (which loads) to the last.
    if (frame == 0) m.firstFrameDone = std::chrono::steady_clock::now();
    if (o.timings && frame == 0) {
        double sinceStart =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - ProcessStart()).count();
        std::fprintf(stderr, "korvane: first frame %s at %.1f ms after process start\n",
                     engine.GetModule<kv::RenderModule>()->isDrawing() ? "drawn" : "run", sinceStart * 1000);
    }
    if (o.timings && !m.levelSeen && engine.activeSceneName().rfind("level_", 0) == 0) {
        m.levelSeen = true;
        double ms =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m.levelAsked).count() * 1000;
        std::fprintf(stderr, "korvane: level '%s' first frame %.1f ms after it was asked for\n",
                     engine.activeSceneName().c_str(), ms);
    }
    kv::PrefsStore::Instance().Tick(dt);
    const long long allocated = frameAllocations.count();
    kv::AllocCounter::TraceArm(false);
    kv::AllocCounter::TraceKeep(m.steady.After(engine, allocated));
    m.tracker.Frame(engine);
    ++frame;
    m.frameEnds[size_t(frame % (Impl::kLateFrames + 1))] = std::chrono::steady_clock::now();
    if (!o.screenshot.empty() && !m.screenshotTaken && o.atFrame >= 0 && frame >= o.atFrame) {
        m.screenshotTaken = true;
        if (!kv::RenderSceneToPng(engine, o.screenshot, o.width, o.height))
            std::fprintf(stderr, "korvane: the screenshot could not be taken\n");
        // The shot was what the run was for, unless it was asked to go on.
        if (o.frames < 0 && o.seconds < 0) return false;
    }
    // With nobody at the keys a window can hold the game still for ever: a headless run
    // whose game time stops moving fails, naming where it stood.
    if (m.headless && m.guard.Step(dt, kv::Time::timeAsDouble())) {
        m.stoodStill = GameState::Read(engine);
        kv::Log::Error("korvane", "the game stood still (" + m.guard.Describe() +
                                      "); the run fails here: " + m.stoodStill->Line());
        return false;
    }
    return true;
}

int GameApp::Finish() {
    Impl& m = *impl_;
    const Options& o = options_;
    kv::Engine& engine = *m.engine;
    const std::optional<Replay>& replay = m.replay;
    const long long frame = m.frame;
    const int stopSignal = m.stopSignal;
    const std::optional<GameState>& stoodStill = m.stoodStill;
    Replay& record = m.record;
    kv::AudioModule* audio = m.audio;
    const fs::path& data = m.data;
    const std::string& level = m.level;
    const auto loopEnd = m.loopEnd = std::chrono::steady_clock::now();
    const double fps =
        frame > 1 ? double(frame - 1) /
                        std::max(1e-9, std::chrono::duration<double>(loopEnd - m.firstFrameDone).count())
                  : 0;
    // The last frames alone, once the automatic render scale has had time to settle.
    double lateFps = fps;
    if (frame > Impl::kLateFrames + 1) {
        const auto& ends = m.frameEnds;
        const auto last = ends[size_t(frame % (Impl::kLateFrames + 1))];
        const auto first = ends[size_t((frame - Impl::kLateFrames) % (Impl::kLateFrames + 1))];
        lateFps = Impl::kLateFrames / std::max(1e-9, std::chrono::duration<double>(last - first).count());
    }
    if (o.timings && frame > 1)
        std::fprintf(
            stderr,
            "korvane: %lld frames after the first at %.1f fps (the last %d at %.1f fps), render scale "
            "%.2f at the end\n",
            (long long)(frame - 1), fps, std::min<int>(int(frame - 1), Impl::kLateFrames), lateFps,
            double(engine.GetModule<kv::RenderModule>()->renderScale()));
    if (!o.screenshot.empty() && !m.screenshotTaken &&
        !kv::RenderSceneToPng(engine, o.screenshot, o.width, o.height))
        std::fprintf(stderr, "korvane: the screenshot could not be taken\n");

    if (!o.recordAudio.empty()) {
        std::vector<float> sound = audio->StopRecording();
        if (audio->hasDevice())
            std::fprintf(stderr, "korvane: --record-audio records only runs with no sound device\n");
        else if (!WriteWav(o.recordAudio, sound))
            std::fprintf(stderr, "korvane: cannot write %s\n", o.recordAudio.c_str());
    }
    kv::Application::Unsubscribe(m.pauseSub);
    GameStart::OnQuit();
    bool saved = kv::PrefsStore::Instance().Save();
    kv::Input::SetEventTap(nullptr);
    kv::Input::SetDeviceInput(true);
    ResetWallClock();
    int recordStatus = 0;
    if (!replay) {
        record.frames = frame;
        // Input that came in after the last frame (the window paused at the end) reached no frame.
        std::erase_if(record.events, [frame](const Replay::Event& e) { return e.frame >= frame; });
        std::string err;
        if (!record.Write(data / "replays" / ReplayName(), err))
            kv::Log::Warning("korvane", "the run's replay was not kept: " + err);
        KeepNewestReplays(data / "replays", Replay::kKept);
        if (!o.record.empty() && !record.Write(o.record, err)) {
            std::fprintf(stderr, "korvane: %s\n", err.c_str());
            recordStatus = 1;
        }
    }

    int status = stopSignal ? 128 + stopSignal : stoodStill ? kExitStoodStill : recordStatus;
    // A run with a window reports only when asked to (the web page asks, to show its summary).
    if (m.headless || !o.summaryJson.empty()) {
        RunSummary s;
        s.version = KorvaneVersion();
        s.replay = o.replay;
        s.seed = m.seed;
        s.frames = frame;
        s.gameSeconds = kv::Time::timeAsDouble();
        s.level = level.empty() ? engine.activeSceneName() : level;
        m.tracker.Finish(engine, s);
        m.steady.Finish(s);
        if (kv::AllocCounter::Tracing()) kv::AllocCounter::TraceReport(stderr);
        s.profileWritten = saved;
        s.profileFound = m.profileFound;
        s.logErrors = kv::Log::ErrorCount();
        s.signal = stopSignal;
        s.stoodStill = stoodStill;
        s.renderScale = engine.GetModule<kv::RenderModule>()->renderScale();
        s.fps = fps;
        s.fpsLast600 = lateFps;
        if (m.headless) std::printf("%s\n", s.Line().c_str());
        if (!o.summaryJson.empty()) {
            std::ofstream f(o.summaryJson);
            f << s.Json() << "\n";
            if (!f) {
                std::fprintf(stderr, "korvane: cannot write %s\n", o.summaryJson.c_str());
                if (status == 0) status = 1;
            }
        }
    }
    kv::PrefsStore::Instance().Close();
    if (replay) {
        std::error_code ec;
        fs::remove_all(m.scratch, ec);
    }
    return status;
}
