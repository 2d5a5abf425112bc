// The other launch splash, with a start button: touching it (SplashNewButton) shows the progress
// bar, hides the button and its caption, and loads the main menu, which comes in as soon as it
// is loaded. The bar's fill object is scaled along x with the load's progress (0.9 is full).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"

class SplashNew : public kv::Component {
    KV_COMPONENT(SplashNew)
  public:
    SplashNew() = default;
    SplashNew(const SplashNew& o)
        : kv::Component(o),
          bar(o.bar),
          Bar(o.Bar),
          TTPbutton(o.TTPbutton),
          TTP(o.TTP),
          nextScene(o.nextScene) {}

    kv::Handle<kv::SceneObject> bar;  // the progress bar, hidden until the start
    kv::Handle<kv::SceneObject> Bar;  // its fill
    kv::Handle<kv::SceneObject> TTPbutton, TTP;
    std::string nextScene = "main_menu";
    std::shared_ptr<kv::AsyncOperation> load;

    void SceneLoad();
    void Update() override;
};

class SplashNewButton : public MenuButton {
    KV_COMPONENT(SplashNewButton)
  public:
    kv::Handle<SplashNew> splash;
    void OnTouch() override;
};
