// Choosing an endless level in the main menu, and its locks. Endless level 0 is always open;
// level 1 opens with a best of 3 stars in one run, level 2 with 5, or either for gold (the level's
// unlock key). A lock overlay shows the price and the stars needed.
//
// Contract:
// - LevelChoose(id) stores the choice (even for a locked level), makes the endless mode current,
//   tells the lock overlays whether the chosen level is open and the chooser buttons which one
//   is chosen. A touch on a chooser offers one advertisement; opening the screen offers none and
//   changes no choice (the buttons only show the stored one).
// - IsUnlocked(id) is the one test the play path asks before it starts an endless level.
// - UnlockLevel takes the price only when the gold covers it; otherwise it opens the
//   need-more-gold screen and changes nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"

class StarsInMenu;

class LevelChooser : public MenuButton {
    KV_COMPONENT(LevelChooser)
  public:
    int id = 0;
    kv::Handle<kv::SceneObject> frame;
    bool negativ = false;

    static constexpr int LevelCount = 3;
    static int Price(int id);        // 10000, 50000, 100000 (0 beyond)
    static int StarsNeeded(int id);  // 0, 3, 5
    static bool IsUnlocked(int id);
    static void LevelChoose(int id, bool offerAdvert = true);

    void Awake() override;
    void OnDestroy() override;
    void OnTouch() override;
    using Touchable::OnTouch;
    void OnEvent(int chosen);

  private:
    int token_ = 0;
};

class LockerLevel : public kv::Component {
    KV_COMPONENT(LockerLevel)
  public:
    bool unlocked = false;  // this overlay is the face of the open state
    kv::Handle<kv::TextMesh> unlockForText;
    kv::Handle<StarsInMenu> starsToUnlockNeeded;

    // Tells every overlay the state of a level (true = open).
    static void Broadcast(int id, bool isUnlocked);

    void Awake() override;
    void OnDestroy() override;
    void OnUpdate(int id, bool isUnlocked);
    void SetUp();

  private:
    int token_ = 0;
};

class UnlockLevel : public MenuButton {
    KV_COMPONENT(UnlockLevel)
  public:
    void OnTouch() override;
    using Touchable::OnTouch;
};
