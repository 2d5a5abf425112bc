// The in-level power-up buttons.
//
// SpecialItemInGameplay is the phantom or the shield button of the HUD. The shield button turns
// the car's shield on while the profile holds shields and opens the out-of-shields window when
// it holds none. The phantom button shows its `enabled` face only while the phantom secret item
// is switched on; a touch makes the car a phantom for 30 s and counts the seconds down on the
// button (30 to 1), after which the button is used up for the rest of the scene.
//
// Widmo is the older phantom button: it removes itself when the phantom item is off and once its
// 30 s have run out.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"
#include "game/util/LiveList.h"

class Parametrs;

enum class SpecialItemInGameplayType { PHANTOM = 0, SHIELD = 1 };

class SpecialItemInGameplay : public MenuButton, public LiveList<SpecialItemInGameplay> {
    KV_COMPONENT(SpecialItemInGameplay)
  public:
    kv::Handle<kv::SceneObject> disabled;
    kv::Handle<kv::SceneObject> enabled;
    SpecialItemInGameplayType type = SpecialItemInGameplayType::PHANTOM;
    kv::Handle<kv::TextMesh> text;
    bool phantomOn = false;

    void OnEnable() override;
    void OnTouch() override;
    void Update() override;

    // The whole seconds left of a phantom switched on at `since`, counted up: 30 right after the
    // touch, 1 in its last second, 0 once it is over.
    static int PhantomSecondsLeft(float since, float now);
    // The player's current car's parameters, or null.
    static Parametrs* PlayerCar();

  private:
    bool usedUp_ = false;  // the phantom has run out: the button stays hidden, also when the HUD comes back
};

class Widmo : public MenuButton {
    KV_COMPONENT(Widmo)
  public:
    kv::Handle<kv::SceneObject> disabled;
    kv::Handle<kv::TextMesh> text;
    bool on = false;

    void Awake() override;
    void Init() override;
    void OnTouch() override;
    void Update() override;
};
