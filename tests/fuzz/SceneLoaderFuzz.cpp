// libFuzzer entry for the scene loader: any bytes given as a scene file and as a template file
// must be built or refused, never crash, overflow the stack or allocate without bound.
//   cmake --preset fuzz && cmake --build --preset fuzz
//   build/fuzz/tests/fuzz/fuzz_scene_loader -max_total_time=60 /tmp/new-corpus tests/fuzz/corpus
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kv::Log::SetLevel(kv::LogLevel::Off);
    kv::RegisterRenderComponents();
    kv::RegisterPhysicsComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A fresh engine each time, so no input sees what an earlier one built.
    kv::Engine engine;
    std::string err;
    // A refusal always says why, and a built file says nothing.
    if (kv::content::BuildSceneFromText(engine, text, "fuzz.json", err) != err.empty()) __builtin_trap();
    err.clear();
    kv::SceneObject* t = kv::content::BuildTemplateFromText(engine, text, "fuzz-template.json", err);
    if ((t != nullptr) != err.empty()) __builtin_trap();
    return 0;
}
