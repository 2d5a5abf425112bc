// The two summary panels shown after a run: the score with the record slots, and the run's top
// speed with the speed record, each with a message chosen by the stars the run earned.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"

class VelocityText;

class ScoreSummary : public kv::Component {
    KV_COMPONENT(ScoreSummary)
  public:
    std::vector<kv::Handle<kv::TextMesh>> LeaderBoardsText;
    kv::Handle<kv::TextMesh> score;
    std::vector<kv::Handle<kv::SceneObject>> great;  // by stars, 0 ... 6
    bool showGreatness = true;
    void Start() override;
    void OnEnable() override { Start(); }
};

class SpeedSummary : public kv::Component {
    KV_COMPONENT(SpeedSummary)
  public:
    kv::Handle<VelocityText> lastSpeed;
    kv::Handle<VelocityText> topSpeed;
    std::vector<kv::Handle<kv::SceneObject>> great;
    bool showGreatnes = true;
    void Start() override;
    void OnEnable() override { Start(); }
};

// Shows great[stars] alone (stars clamped to the objects there are).
void ShowGreatness(std::vector<kv::Handle<kv::SceneObject>>& great, int stars);
