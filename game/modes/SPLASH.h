// The launch splash: three texts in turn over a circling light while the main menu loads in the
// background with its activation held back. The menu comes in once the splash's short animation
// has shown the first two texts (`phaseSeconds` each; 2.4 s by default) and the menu is ready;
// a menu that takes longer keeps the loading text up until it is.
//
// The splash's clock `time` runs 0 -> 2 while only the first text shows, 2 -> 4 the second, and
// from 4 the second with the loading text; the light sits at
// (-15 sin(time * 3.14), 14, 15 cos(time * 3.14) - 15), facing `lightTarget`.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class SPLASH : public kv::Component {
    KV_COMPONENT(SPLASH)
  public:
    SPLASH() = default;
    SPLASH(const SPLASH& o)
        : kv::Component(o),
          first_text(o.first_text),
          second_text(o.second_text),
          loading_text(o.loading_text),
          light(o.light),
          lightTarget(o.lightTarget),
          phaseSeconds(o.phaseSeconds),
          nextScene(o.nextScene) {}

    kv::Handle<kv::SceneObject> first_text, second_text, loading_text;
    kv::Handle<kv::SceneObject> light;
    // The light also faces this point, so a directional light sweeps over the scene.
    kv::Vec3 lightTarget{0, 0, -15};
    // Real seconds per unit of `time`, so a text phase lasts 2 x phaseSeconds.
    float phaseSeconds = 0.6f;
    std::string nextScene = "main_menu";

    float time = -1;
    std::shared_ptr<kv::AsyncOperation> loadOp;
    static float& progress();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    kv::Routine StartSync();
    void Show(kv::Handle<kv::SceneObject>& o, bool show);
};
