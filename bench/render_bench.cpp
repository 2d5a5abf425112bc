// Frames per second of the offscreen renderer on a scene of 3,000 boxes at 1280x720 (on Mesa's
// software renderer when there is no GPU): sharing one mesh (drawn instanced), with the world
// bent, and each with its own mesh (one draw call per box).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kBoxes = 3000;

void DrawBoxes(benchmark::State& state, const char* shader, bool bent, bool ownMeshes = false) {
    kv::HeadlessContext ctx;
    if (!ctx.Create(kWidth, kHeight)) {
        state.SkipWithError("no EGL device for offscreen drawing");
        return;
    }
    kv::Engine engine;
    auto* render = engine.AddModule(std::make_unique<kv::RenderModule>(&ctx));
    kv::SceneObject* camObj = engine.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 12, -20});
    camObj->transform().setEulerAngles({20, 0, 0});
    auto* cam = camObj->AddComponent<kv::Camera>();
    cam->farClipPlane = 1000;
    cam->fieldOfView = 60;

    kv::Shader::SetGlobalVector("_QOffset", bent ? kv::Vec4(15, -4, 0, 0) : kv::Vec4(0));
    auto box = kv::Mesh::Box();
    std::shared_ptr<kv::Material> mats[4] = {
        kv::Material::Create(shader, {0.9f, 0.2f, 0.2f}), kv::Material::Create(shader, {0.2f, 0.8f, 0.3f}),
        kv::Material::Create(shader, {0.2f, 0.4f, 0.9f}), kv::Material::Create(shader, {0.9f, 0.8f, 0.2f})};
    // A field of boxes 30 wide and 100 deep ahead of the camera, as traffic, props and scenery.
    for (int i = 0; i < kBoxes; ++i) {
        kv::SceneObject* o = engine.CreateObject("box");
        int col = i % 30, row = i / 30;
        o->transform().setPosition({(col - 14.5f) * 3.f, 0.5f, row * 4.f});
        o->transform().setLocalScale({1.5f, 1 + (i % 5) * 0.5f, 2.5f});
        auto* r = o->AddComponent<kv::MeshRenderer>();
        r->mesh = ownMeshes ? kv::Mesh::Box() : box;  // own meshes: one draw call each
        r->setSharedMaterial(mats[i % 4]);
    }
    render->DrawFrame();  // uploads and compiles outside the timing
    render->Finish();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        render->DrawFrame();
        render->Finish();
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = render->stats().drawCalls;
    if (state.iterations() > 1 && secs > 0)
        std::printf("%s%s: %d boxes at %dx%d, %d drawn: %.1f fps\n", shader, bent ? " (bent)" : "", kBoxes,
                    kWidth, kHeight, render->stats().drawCalls, double(state.iterations()) / secs);
    kv::Shader::ClearGlobals();
}

void BM_Boxes3000(benchmark::State& state) {
    DrawBoxes(state, "Diffuse", false);
}
void BM_Boxes3000Bent(benchmark::State& state) {
    DrawBoxes(state, "Custom/bend lm spec", true);
}
void BM_Boxes3000OwnMeshes(benchmark::State& state) {
    DrawBoxes(state, "Diffuse", false, true);
}

BENCHMARK(BM_Boxes3000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Boxes3000Bent)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Boxes3000OwnMeshes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
