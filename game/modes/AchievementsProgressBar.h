// A bar of the achievements screen with its text on the same object. Type 0 shows the share of
// achievements earned ("22.73% (5/22)"), type 1 the speed record against 200 units of speed
// ("75.00%"); other types show nothing. The bar object's x scale is the fraction, never past 1.
// Scene files cannot set `type` (the loader reads that key as the component's class): bars are
// made in code, as the achievements screen's are.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class AchievementsProgressBar : public kv::Component {
    KV_COMPONENT(AchievementsProgressBar)
  public:
    // The speed record (internal units) that fills the type-1 bar.
    static constexpr float FullSpeedRecord = 200;

    int type = 0;
    kv::Handle<kv::SceneObject> progressBar;

    void Start() override { UpdateProgressBar(); }
    // Reads the achievements' progress (or the speed record) and shows it.
    void UpdateProgressBar();

    // What a bar of this type shows now: the fraction (0..1) and the text. False for other types.
    static bool Value(int type, float& fraction, std::string& text);
};
