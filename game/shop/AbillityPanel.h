// One ability's panel in the abilities store: name, current value, the next level's offer, lit
// stars and the price of the next level (hidden at the last level).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"

class AbillityPanel : public kv::Component {
    KV_COMPONENT(AbillityPanel)
  public:
    kv::Handle<kv::TextMesh> price, name, stringA, stringB;
    kv::Handle<kv::SceneObject> priceSymbol;
    std::vector<kv::Handle<kv::SceneObject>> starsOn;  // five lit stars, shown up to level + 1
    kv::Handle<kv::TextMesh> buyLabel;                 // the buy button's label: "MAX" at the last level
    int index = 0;

    void Start() override { UpdatePanel(); }
    void UpdatePanel();
    bool isNext() const;
};

// The panel's buy button: raises the level for its price when the cash covers it (the shared buy
// panel's confirm, in the garage's screens), then refreshes the panel.
class BuyAbillity : public MenuButton {
    KV_COMPONENT(BuyAbillity)
  public:
    kv::Handle<AbillityPanel> _abillityPanel;
    void OnTouch() override;
};
