// The tutorial overlay of the first runs: three steps, each taught by its input and passed by
// giving it: change lane (a swipe left or right, or the < > buttons), start the nitro (a swipe up,
// or NITRO), end it (a swipe down, or NITRO again). A step the player does not take within
// `stepTimeout` seconds of play passes by itself, so the overlay never stays for a whole run.
//
// The interface manager calls InitTutorial when a level starts and again whenever it is enabled;
// only the first call in a level counts a start under "tutorial1", and the tutorial is started
// while that count is at most 3 (the first four runs). A window hides the overlay (ShowHide);
// it comes back with the HUD while its step is still waiting.
//
// Analytics hears step 0 when the tutorial starts, 1 when the first step is passed and 2 when
// it ends.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/util/LiveList.h"

class Tutorial : public kv::Component, public LiveList<Tutorial> {
    KV_COMPONENT(Tutorial)
  public:
    static constexpr const char* StartsKey = "tutorial1";
    // Starts counted before this one above which the tutorial is not shown.
    static constexpr int LastShownStart = 3;
    static constexpr int StepCount = 3;

    std::vector<kv::Handle<kv::SceneObject>> tutorialObjects;
    // Optional: the step's instruction and a line under it.
    kv::Handle<kv::TextMesh> caption;
    kv::Handle<kv::TextMesh> hint;
    // Optional, one per step: shown only during its step (and gently pulsing).
    std::vector<kv::Handle<kv::SceneObject>> stepObjects;
    float stepTimeout = 10;

    // Activates or deactivates every tutorial object.
    void ShowHide(bool show);
    // Starts the tutorial when a level starts (see the banner).
    void InitTutorial();

    bool running() const { return step_ >= 0; }
    // The step waiting for its input (0..2), or -1.
    int step() const { return step_; }
    // The running tutorial of the loaded scene, if any.
    static Tutorial* Current();
    // Tutorials started since the process began.
    static int& StartedThisSession();
    // The instruction of a step in the swipe scheme or the button scheme.
    static const char* StepText(int step, bool swipe);
    static const char* StepHint(int step);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowStep();
    void Advance();
    bool Teaches(int command) const;

    bool initialised_ = false;
    bool shown_ = false;
    int step_ = -1;
    float stepTime_ = 0;
    int listener_ = 0;
};
