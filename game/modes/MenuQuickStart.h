// A stand-in for the main menu's level choice and play button, until the menu is built: keys 1-3
// choose endless level 0-2, keys 4-6 career mission 0-2 (a controller's d-pad steps through them),
// and Enter, Space, a controller's A, a tap or a click runs
// the chosen level through the loading scene. An optional text object shows the choice.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class MenuQuickStart : public kv::Component {
    KV_COMPONENT(MenuQuickStart)
  public:
    kv::Handle<kv::SceneObject> label;
    // Seconds after which the chosen level starts by itself; negative waits for the player.
    float autoStartSeconds = -1;

    void Start() override;
    void Update() override;
    // The chosen level's line, as the label shows it.
    static std::string ChoiceText();

  private:
    void Choose(bool career, int id);
    void Refresh();
    bool started_ = false;
    float waited_ = 0;
};
