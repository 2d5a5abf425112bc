// The garage's secret-items panel: one of the three secret items (0 the gentleman's hat, 1 the
// tooth, 2 the phantom) at a time, paged with two buttons; the item shown is switched on when
// the player owns it, and touching one the player does not own opens the mystery box offer.
//
// Contract:
// - Switching an owned item on switches the other two off (one secret item at a time) and saves
//   the six secret-item values; the car on show in the garage re-applies its decorations.
// - Paging onto an item the player does not own changes nothing of what is switched on.
// - With every owned item off the panel opens on no entry (id 3) until the player pages.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"

class SecretItem : public MenuButton {
    KV_COMPONENT(SecretItem)
  public:
    int type = 0;
    kv::Handle<kv::SceneObject> iconIfUnlocked, iconIfLocked;

    static constexpr int Count = 3;
    static bool Owned(int type);
    static bool On(int type);
    // Switches item `type` on when owned (and the others off), then saves; an unowned item
    // leaves everything as it is.
    static void Set(int type);
    void Set() { Set(type); }
    void ShowIcon();
    // What opens the mystery box screen; the main menu sets it.
    static std::function<void()>& OpenMysteryBox();

    void Start() override;
    void OnEnable() override;
    void OnTouch() override;
};

class SecretItemList : public kv::Component {
    KV_COMPONENT(SecretItemList)
  public:
    std::array<kv::Handle<SecretItem>, SecretItem::Count> secretItems;
    static int& id();
    static void Next();
    static void Previous();
    // The entry the panel opens on, from what is owned and switched on.
    static void Init();
    void UpdatePanel();
    static void Set();

    void Start() override;
    void OnEnable() override;
};

class SecretItemChoose : public MenuButton {
    KV_COMPONENT(SecretItemChoose)
  public:
    bool next = true;
    kv::Handle<SecretItemList> secretItemList;
    void OnTouch() override;
};
