/*
 * Runs the loading scene: Start() launches a coroutine that begins loading the current level's
 * scene but holds back its activation, and Update() copies the load's progress to the bar and the
 * shared progress value, then releases the scene once it is ready. The two halves meet in loadOp,
 * which is null before the load begins and after a failure.
 */
#include "game/modes/LoadLevelAsynchronic.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "game/modes/LevelsManager.h"

namespace {
// A held load reports exactly 0.9 when ready; allow for rounding in the report.
constexpr float kReady = 0.9f - 1e-4f;
}  // namespace

float& LoadLevelAsynchronic::progress() {
    static float p = 0;
    return p;
}

void LoadLevelAsynchronic::Start() {
    kv::Time::setTimeScale(1);
    StartCoroutine("StartSync", StartSync());
}

kv::Routine LoadLevelAsynchronic::StartSync() {
    Level* level = LevelsManager::currentLevel();
    progress() = 0;
    if (kv::SceneObject* l = label.get())
        if (auto* text = l->GetComponent<kv::TextMesh>())
            text->setText(std::string(level->type == Level::LevelType::career ? "MISSION " : "ENDLESS ") +
                          std::to_string(level->number()));
    loadOp = engine().LoadSceneAsync(level->scene_name);
    loadOp->allowSceneActivation = false;
    if (loadOp->failed) {
        kv::Log::Error("LoadLevelAsynchronic", "scene '" + level->scene_name + "' of " + level->name() +
                                                   " could not be loaded; the loading scene stays");
        // Clearing the handle makes Update() return early, so the bar and progress stay put.
        loadOp.reset();
        co_return;
    }
    std::shared_ptr<kv::AsyncOperation> op = loadOp;
    while (!op->isDone) co_await kv::NextFrame();
}

void LoadLevelAsynchronic::Update() {
    if (!loadOp) return;
    progress() = loadOp->progress;
    if (kv::SceneObject* b = bar.get()) {
        kv::Vec3 sc = b->transform().localScale();
        // Scales the held range to the full bar: progress 0.45 gives half of barLength, and the
        // cap holds the bar when progress passes 0.9.
        sc.x = barLength * std::min(1.f, loadOp->progress / 0.9f);
        b->transform().setLocalScale(sc);
    }
    if (loadOp->progress >= kReady) loadOp->allowSceneActivation = true;
}
