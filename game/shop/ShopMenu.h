// The main menu's shop and abilities stations, built in code under this object: the shop lists
// every real-money product and the cash packs, the abilities store the four ability panels. "S"
// opens the shop, "A" the abilities, Escape goes back; the menu's level start waits while a
// station is open. The main menu's own station buttons call Open().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/util/SingletonBehaviour.h"

class ShopMenu : public kv::Component, public OwnInstance<ShopMenu> {
    KV_COMPONENT(ShopMenu)
  public:
    enum class Station { None, Shop, Abilities };
    static ShopMenu* instance() { return Get(); }

    kv::Handle<kv::SceneObject> shop, abilities;
    kv::Handle<kv::SceneObject> levelStart;  // the menu's level start, paused while a station is open

    void Awake() override;
    void Update() override;
    void Open(Station s);
    Station open() const { return open_; }

  private:
    void Build();
    Station open_ = Station::None;
};
