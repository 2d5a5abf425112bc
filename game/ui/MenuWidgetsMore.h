// More widgets of the menus and the HUD, each working on its own object.
// - stars: a fixed row of five stars built from a lit and an unlit template; UpdateStars() builds
//   it again for a new `On` (an ability bought).
// - MakeButtonMesh: a rounded panel as a 4 x 4 grid whose corners keep their size whatever the
//   object's scale, with a second texture ("_MainTex2") scrolling over it.
// - KorvaneLogoType: a shine that sweeps over the logo, resting a random 0..2 s between sweeps.
// - BlinkStarY, Pulse2, FunkyRotate, LoadingAnimation: decorative motions.
// - EnableAllChildrens, HiddeOtherOnEnable, ShowAllObjects: show and hide groups on enable.
// - MultipleButton: passes a touch on to several buttons. microtext: a debug-only text.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/player/MenuButton.h"

class stars : public kv::Component {
    KV_COMPONENT(stars)
  public:
    kv::Handle<kv::SceneObject> lit, unlit;  // templates (or scene objects to copy)
    float distance = 0.5f;
    std::vector<kv::Handle<kv::SceneObject>> stars_objects = std::vector<kv::Handle<kv::SceneObject>>(5);
    int On = 1;
    void Start() override { UpdateStars(); }
    void UpdateStars();
};

class MakeButtonMesh : public kv::Component {
    KV_COMPONENT(MakeButtonMesh)
  public:
    float roundCornerSize = 0.2f;
    float height = 1, width = 1, cornerWidth = 0, cornerHeight = 0;
    bool initiated = false;
    void Start() override;
    void Update() override;
};

class KorvaneLogoType : public kv::Component {
    KV_COMPONENT(KorvaneLogoType)
  public:
    kv::Handle<kv::SceneObject> start, end, LogoType;
    float speed = 0.5f;
    float distance = 0;
    bool locked = false;
    void Start() override;
    void Update() override;

  private:
    kv::Routine Lock();
    kv::Vec3 path_{0};
    static kv::Rng& rand();
};

class BlinkStarY : public kv::Component {
    KV_COMPONENT(BlinkStarY)
  public:
    void Start() override;
    void Update() override;

  private:
    float o_ = 0;
    kv::Vec3 scale_{1, 1, 1};
};

class Pulse2 : public kv::Component {
    KV_COMPONENT(Pulse2)
  public:
    void Update() override;
};

class FunkyRotate : public kv::Component {
    KV_COMPONENT(FunkyRotate)
  public:
    void FixedUpdate() override;
};

class LoadingAnimation : public kv::Component {
    KV_COMPONENT(LoadingAnimation)
  public:
    kv::Vec3 startPoint{0}, endPoint{0};
    void Update() override;
};

class EnableAllChildrens : public kv::Component {
    KV_COMPONENT(EnableAllChildrens)
  public:
    void OnEnable() override;
};

class HiddeOtherOnEnable : public kv::Component {
    KV_COMPONENT(HiddeOtherOnEnable)
  public:
    std::vector<kv::Handle<kv::SceneObject>> objects, objectsToShow;
    void Start() override { OnEnable(); }
    void OnEnable() override { Apply(true); }
    void OnDisable() override { Apply(false); }

  private:
    void Apply(bool enabled);
};

class ShowAllObjects : public kv::Component {
    KV_COMPONENT(ShowAllObjects)
  public:
    std::vector<kv::Handle<kv::SceneObject>> toShow;
    bool hide = false;
    bool onEnable = false;
    void Start() override { Apply(!hide); }
    void OnEnable() override {
        if (onEnable) Apply(!hide);
    }
    void OnDisable() override {
        if (onEnable) Apply(hide);
    }

  private:
    void Apply(bool show);
};

class MultipleButton : public MenuButton {
    KV_COMPONENT(MultipleButton)
  public:
    std::vector<kv::Handle<MenuButton>> buttons;
    void OnTouch() override;
    using Touchable::OnTouch;
};

class microtext : public kv::Component {
    KV_COMPONENT(microtext)
  public:
    static bool debugMode;
    static std::string text;
    void Start() override;
};
