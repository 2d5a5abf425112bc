// The sandbox store's confirm sheet, in the game's own style: "Buy <title> for <price>?" with BUY
// and CANCEL over a backdrop that keeps taps from the screen behind. It builds itself under its
// object and becomes the confirm dialog of the sandbox store while it exists.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"
#include "game/util/SingletonBehaviour.h"

class PurchaseConfirm : public kv::Component, public OwnInstance<PurchaseConfirm> {
    KV_COMPONENT(PurchaseConfirm)
  public:
    static PurchaseConfirm* instance() { return Get(); }
    kv::Handle<kv::SceneObject> sheet;
    kv::Handle<kv::TextMesh> question;

    void Awake() override;
    void OnDestroy() override;
    void Ask(const std::string& title, const std::string& price, std::function<void(bool)> done);
    void Answer(bool buy);
    bool asking() const { return bool(done_); }

  private:
    std::function<void(bool)> done_;
};

class PurchaseConfirmButton : public MenuButton {
    KV_COMPONENT(PurchaseConfirmButton)
  public:
    bool buy = false;
    void OnTouch() override {
        if (PurchaseConfirm* c = PurchaseConfirm::instance()) c->Answer(buy);
    }
};
