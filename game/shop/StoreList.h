// A paged list of shop buttons: `count` entries shown at a time, spaced by `distance`, with
// previous and next arrows shown only where there is something to page to.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/player/MenuButton.h"

class StoreList : public kv::Component {
    KV_COMPONENT(StoreList)
  public:
    std::vector<kv::Handle<kv::SceneObject>> ButtonList;
    kv::Handle<kv::SceneObject> AimEnd, PreviousButton, NextButton;
    int defaultPosition = 0;
    int start = 0;
    int count = 5;
    kv::Vec3 distance{0};

    void Awake() override;
    void OnEnable() override;
    void UpdateList();
    void Next();
    void Previous();
    static void HideList(const std::vector<kv::Handle<kv::SceneObject>>& list);
};

// Pages a store list by `step` entries, up (back) or down (on).
class ArrowListStore : public MenuButton {
    KV_COMPONENT(ArrowListStore)
  public:
    bool up = true;
    kv::Handle<StoreList> storeList;
    int step = 1;
    void OnTouch() override;
};
