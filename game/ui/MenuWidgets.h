// Small widgets of the menus and the HUD, each working on its own object.
// - VisibleControler: stays active only while its station is the menu's current one.
// - FadeItem: fades its material's tint in (to full opacity) or out, a tenth per second.
// - ResizeOnEnable: an entry pop or turn on enable, on real time (it runs in paused menus).
// - Pulse: a text that breathes between opaque and clear white.
// - FloatingText: sways +-40 degrees around its heading.
// - Pop: grows in, or shrinks out and hides itself.
// - RotateHp: turns 20 degrees per real second. BlikStar: a twinkling star.
// - TipsList: a help carousel (`instance` is the last one made); NextTip pages it.
// - Warnings: the low-fuel and heavy-damage markers in runs.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"
#include "game/util/SingletonBehaviour.h"

// The orthographic camera an interface draws and takes touches through: half `halfHeight` tall,
// clearing depth only, over the world cameras, seeing `layer` alone.
kv::Camera* AddInterfaceCamera(kv::SceneObject* o, float halfHeight, int layer);

class VisibleControler : public kv::Component {
    KV_COMPONENT(VisibleControler)
  public:
    int CameraIndex = 0;
    void Update() override;
};

class FadeItem : public kv::Component {
    KV_COMPONENT(FadeItem)
  public:
    bool ON = true;
    float delay = 0;
    float value = 0;  // the alpha
    void Update() override;
};

class ResizeOnEnable : public kv::Component {
    KV_COMPONENT(ResizeOnEnable)
  public:
    int type = 0;
    float rescale = 0.95f;
    float timeDelay = 0.5f;
    kv::Vec3 scale{1, 1, 1};
    kv::Quat rotation{1, 0, 0, 0};
    float time = 0;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

class Pulse : public kv::Component {
    KV_COMPONENT(Pulse)
  public:
    void OnEnable() override;
    void Update() override;

  private:
    float since_ = 0;
};

class FloatingText : public kv::Component {
    KV_COMPONENT(FloatingText)
  public:
    float speed = 1;
    float time = 0;
    kv::Quat StartRotation{1, 0, 0, 0}, EndRotation{1, 0, 0, 0};
    void Start() override;
    void Update() override;
};

class Pop : public kv::Component {
    KV_COMPONENT(Pop)
  public:
    float speed = 5;
    bool ON = true;
    float scale = 0;
    float delay = 0;
    float minSize = 0;
    void setON() { ON = true; }
    void setOFF();
    void Update() override;
};

class RotateHp : public kv::Component {
    KV_COMPONENT(RotateHp)
  public:
    void Update() override;
};

class BlikStar : public kv::Component {
    KV_COMPONENT(BlikStar)
  public:
    void Start() override;
    void Update() override;

  private:
    float o_ = 0;
    kv::Vec3 scale_{1, 1, 1};
};

class TipsList : public MenuButton, public OwnInstance<TipsList> {
    KV_COMPONENT(TipsList)
  public:
    std::vector<kv::Handle<kv::SceneObject>> tips;
    int current = 0;
    kv::Handle<kv::SceneObject> aim;
    static TipsList* instance() { return Get(); }
    void Awake() override { Set(this); }
    void OnDestroy() override;
    void Start() override;
    void OnEnable() override;
    void next();
    void previous();
    void OnTouch() override { previous(); }
    using Touchable::OnTouch;

  private:
    void Step(int d);
    void Report();
};

class NextTip : public MenuButton {
    KV_COMPONENT(NextTip)
  public:
    void OnTouch() override {
        if (TipsList* t = TipsList::instance()) t->next();
    }
    using Touchable::OnTouch;
};

class Warnings : public SingletonBehaviour<Warnings> {
    KV_COMPONENT(Warnings)
  public:
    kv::Handle<kv::SceneObject> lowGasWarning, healthWarning;
    void Update() override;
};
