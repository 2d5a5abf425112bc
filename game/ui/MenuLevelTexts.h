// Texts of the level choice: the level the play button starts now (CurrentLevelText), and the
// chosen endless level's best score and stars (LevelBestText). Both refresh every frame.
#pragma once

#include <string>

#include "engine/core/Component.h"

class CurrentLevelText : public kv::Component {
    KV_COMPONENT(CurrentLevelText)
  public:
    static std::string Describe();
    void Update() override;
};

class LevelBestText : public kv::Component {
    KV_COMPONENT(LevelBestText)
  public:
    void Update() override;
};
