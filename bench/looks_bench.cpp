// What each of the road's looks costs to draw: a level played for a few seconds, then the same
// frame drawn offscreen at 1280x720 again and again with one effect at a time switched off
// (sky dome, distance fog, vehicle lamps and their glow, blob shadows, light pools, wind streaks,
// the damage and nitro rim).
//
// The interface (the cameras drawn over the scene) is one more case, and the whole can be drawn
// at a render scale below full size.
//
//   bench_looks_bench [level, default endless:1 (night: every effect)] [frames per case, default 120]
//                     [render scale, default 1] [draws: time every draw of one frame on its own]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
#include "engine/render/Camera.h"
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
    const float scale = argc > 3 ? float(std::atof(argv[3])) : 1.f;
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
    render->setRenderScaleMode(scale);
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

    if (argc > 4 && std::string(argv[4]) == "draws") {
        // Where the frame goes, draw by draw: each waits for the one before, so the sum is more
        // than a frame, but the shares show what the rasterizer spends its time on.
        std::vector<std::pair<std::string, double>> sum;
        const int n = 20;
        render->setDrawTiming(true);
        for (int i = 0; i < n; ++i) {
            render->DrawFrame();
            render->Finish();
            auto t = render->drawTimings();
            if (sum.empty())
                sum = t;
            else
                for (size_t k = 0; k < sum.size() && k < t.size(); ++k) sum[k].second += t[k].second;
        }
        render->setDrawTiming(false);
        double total = 0;
        for (auto& [w, ms] : sum) total += ms / n;
        std::sort(sum.begin(), sum.end(), [](auto& a, auto& b) { return a.second > b.second; });
        std::printf("looks_bench draws: %zu timed, %.2f ms in all (mean of %d frames)\n", sum.size(), total,
                    n);
        std::vector<std::pair<std::string, double>> byCamera;
        for (auto& [w, ms] : sum) {
            const std::string cam = w.substr(0, w.find(':'));
            auto at = std::find_if(byCamera.begin(), byCamera.end(), [&](auto& c) { return c.first == cam; });
            if (at == byCamera.end())
                byCamera.push_back({cam, ms / n});
            else
                at->second += ms / n;
        }
        for (auto& [c, ms] : byCamera) std::printf("  %7.3f ms  all of %s\n", ms, c.c_str());
        for (auto& [w, ms] : sum) std::printf("  %7.3f ms  %s\n", ms / n, w.c_str());
        kv::PrefsStore::Instance().CloseWithoutSaving();
        std::error_code ec;
        fs::remove_all(data, ec);
        return 0;
    }

    // Draws `count` frames and adds each one's time to `ms`.
    auto sample = [&](int count, std::vector<double>& ms) {
        render->DrawFrame();
        render->Finish();
        for (int i = 0; i < count; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            render->DrawFrame();
            render->Finish();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    };
    struct Case {
        const char* what = "";
        std::vector<std::string> names;  // objects switched off
        bool fogOff = false, roundStreaks = false, noInterface = false;
        std::vector<double> ms;
        int drawCalls = 0;
        long long triangles = 0;
    };
    auto make = [](const char* what, std::vector<std::string> names, bool fogOff = false,
                   bool round = false) {
        Case c;
        c.what = what;
        c.names = std::move(names);
        c.fogOff = fogOff;
        c.roundStreaks = round;
        return c;
    };
    std::vector<Case> cases = {
        make("everything", {}),
        make("no sky dome", {"SkyDome"}),
        make("no fog", {}, true),
        make("no lamps or glow", {"Lamps", "LampGlow"}),
        make("no blob shadows", {"BlobShadow"}),
        make("no light pools", {"light_pools"}),
        make("round wind particles", {}, false, true),
        make("no damage and nitro rim", {"DamageScreen"}),
        make("no interface", {}),
        make("none of these", {"SkyDome", "Lamps", "LampGlow", "BlobShadow", "light_pools"}, true, true),
    };
    for (Case& c : cases) c.noInterface = std::string(c.what) == "no interface";
    const kv::Vec4 fog = kv::Shader::GetGlobalVector("_FogRange");
    std::vector<std::pair<kv::ParticleSystem*, float>> streaks;
    for (kv::Renderer* r : kv::Renderer::allEnabled())
        if (r->gameObject().name == "Wind")
            if (auto* ps = dynamic_cast<kv::ParticleSystem*>(r)) streaks.push_back({ps, ps->velocityScale});
    // The cases take turns in short runs, so a machine that gets busier or quieter meanwhile
    // touches them all alike.
    const int rounds = 6, per = std::max(5, frames / rounds);
    for (int round = 0; round < rounds; ++round)
        for (Case& c : cases) {
            std::vector<kv::SceneObject*> objs;
            for (const auto& n : c.names)
                for (kv::SceneObject* o : Named(engine, n)) objs.push_back(o);
            std::vector<kv::Camera*> hidden;
            if (c.noInterface)
                for (kv::Camera* cam : kv::Camera::allCameras())
                    if (cam->orthographic) hidden.push_back(cam);
            for (kv::Camera* cam : hidden) cam->set_enabled(false);
            for (kv::SceneObject* o : objs) o->SetActive(false);
            if (c.fogOff) kv::Shader::SetGlobalVector("_FogRange", kv::Vec4(0));
            for (auto& [ps, v] : streaks) ps->velocityScale = c.roundStreaks ? 0 : v;
            sample(per, c.ms);
            c.drawCalls = render->stats().drawCalls;
            c.triangles = render->stats().triangles;
            for (kv::SceneObject* o : objs) o->SetActive(true);
            for (kv::Camera* cam : hidden) cam->set_enabled(true);
            kv::Shader::SetGlobalVector("_FogRange", fog);
            for (auto& [ps, v] : streaks) ps->velocityScale = v;
        }
    for (Case& c : cases) {
        std::sort(c.ms.begin(), c.ms.end());
        // The fastest frames are the ones least disturbed by other work on a shared machine.
        const double med = c.ms[c.ms.size() / 2], best = c.ms[c.ms.size() / 10];
        std::printf(
            "looks_bench %s x%.2f: %-23s median %.2f ms, fastest tenth %.2f ms (%.0f fps), %d draw calls, "
            "%lld triangles\n",
            level.c_str(), render->renderScale(), c.what, med, best, 1000.0 / best, c.drawCalls, c.triangles);
    }
    kv::PrefsStore::Instance().CloseWithoutSaving();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
