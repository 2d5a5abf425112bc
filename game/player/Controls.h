// The menu button that switches the steering scheme between swipes and on-screen buttons and
// stores the choice in the profile. The new scheme takes effect in the next level.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"

class Controls : public MenuButton {
    KV_COMPONENT(Controls)
  public:
    static constexpr const char* SwipeText = "CONTROLS:   SWIPE";
    static constexpr const char* ButtonsText = "CONTROLS:   BUTTONS";

    kv::Handle<kv::TextMesh> info;

    void Start() override;
    void OnTouch() override;
    using Touchable::OnTouch;

  private:
    void Refresh();
};
