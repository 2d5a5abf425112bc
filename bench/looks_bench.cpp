// What each of the road's looks costs to draw: a level played for a few seconds, then the same
// frame drawn offscreen at 1280x720 again and again with one effect at a time switched off
// (sky dome, distance fog, vehicle lamps and their glow, blob shadows, light pools, wind streaks).
//
//   bench_looks_bench [level, default endless:1 (night: every effect)] [frames per case, default 120]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/GameRegistration.h"
#include "game/GameStart.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"

namespace {

// Every object of the scene (and the kept ones) whose name is `name`.
std::vector<kv::SceneObject*> Named(kv::Engine& e, const std::string& name) {
    std::vector<kv::SceneObject*> out;
    for (kv::Renderer* r : kv::Renderer::allEnabled())
        if (r->gameObject().name == name) out.push_back(&r->gameObject());
    (void)e;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string level = argc > 1 ? argv[1] : "endless:1";
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 120;
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("korvane_looks_" + std::to_string(::getpid()));
    fs::create_directories(data);
    kv::PrefsStore::Instance().Open(data);

    kv::HeadlessContext ctx;
    if (!ctx.Create(1280, 720)) {
        std::fprintf(stderr, "no EGL device for offscreen drawing\n");
        return 1;
    }
    kv::Screen::SetSize(1280, 720);
    kv::Engine engine;
    engine.AddModule(std::make_unique<kv::InputModule>());
    engine.AddModule(std::make_unique<kv::PhysicsModule>());
    auto* render = engine.AddModule(std::make_unique<kv::RenderModule>(&ctx));
    engine.AddModule(std::make_unique<kv::AudioModule>(false));
    RegisterGameComponents();
    InstallGameContent(engine);
    kv::content::InstallSceneResolver(engine);
    kv::Random::InitState(3);
    GameStart::Seed(3);
    std::string error;
    if (!GameStart::Begin(level, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Into the run, with traffic about and the car going fast on nitro.
    for (int i = 0; i < 60 * 12; ++i) {
        engine.Tick(1.f / 60);
        GameSettings::gas(1.f);
        if (PlayerManager* pm = PlayerManager::instance()) pm->_damage = 0;
        render->Finish();
    }

    auto time = [&](const char* what) {
        render->DrawFrame();
        render->Finish();
        std::vector<double> ms;
        for (int i = 0; i < frames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            render->DrawFrame();
            render->Finish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        // The fastest frames are the ones least disturbed by other work on a shared machine.
        const double med = ms[ms.size() / 2], best = ms[ms.size() / 10];
        std::printf("looks_bench %s: %-24s median %.2f ms, fastest tenth %.2f ms (%.0f fps), %d draw calls\n",
                    level.c_str(), what, med, best, 1000.0 / best, render->stats().drawCalls);
        return med;
    };
    auto without = [&](const char* what, const std::vector<std::string>& names,
                       std::function<void(bool)> extra = {}) {
        std::vector<kv::SceneObject*> objs;
        for (const auto& n : names)
            for (kv::SceneObject* o : Named(engine, n)) objs.push_back(o);
        for (kv::SceneObject* o : objs) o->SetActive(false);
        if (extra) extra(false);
        time(what);
        for (kv::SceneObject* o : objs) o->SetActive(true);
        if (extra) extra(true);
    };
    const kv::Vec4 fog = kv::Shader::GetGlobalVector("_FogRange");
    auto fogSwitch = [&](bool on) { kv::Shader::SetGlobalVector("_FogRange", on ? fog : kv::Vec4(0)); };
    std::vector<std::pair<kv::ParticleSystem*, float>> streaks;
    for (kv::Renderer* r : kv::Renderer::allEnabled())
        if (r->gameObject().name == "Wind")
            if (auto* ps = dynamic_cast<kv::ParticleSystem*>(r)) streaks.push_back({ps, ps->velocityScale});
    auto streakSwitch = [&](bool on) {
        for (auto& [ps, v] : streaks) ps->velocityScale = on ? v : 0;
    };

    time("everything");
    without("no sky dome", {"SkyDome"});
    without("no fog", {}, fogSwitch);
    without("no lamps or glow", {"Lamps", "LampGlow"});
    without("no blob shadows", {"BlobShadow"});
    without("no light pools", {"light_pools"});
    without("round wind particles", {}, streakSwitch);
    without("none of these", {"SkyDome", "Lamps", "LampGlow", "BlobShadow", "light_pools"}, [&](bool on) {
        fogSwitch(on);
        streakSwitch(on);
    });
    kv::PrefsStore::Instance().CloseWithoutSaving();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
