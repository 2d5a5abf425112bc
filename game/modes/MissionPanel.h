// The career missions in the main menu: a panel that pages through the three missions with their
// picture, label and title. Paging stays within the missions that exist, and only paging or the
// panel's play button makes career the current mode (opening the panel keeps the player's
// endless choice).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"

class MissionPanel : public kv::Component {
    KV_COMPONENT(MissionPanel)
  public:
    int currentMission = 0;
    std::vector<kv::Handle<kv::SceneObject>> MissionSplash;
    kv::Handle<kv::TextMesh> MissonLabel;
    kv::Handle<kv::TextMesh> MissonName;
    kv::Handle<kv::SceneObject> NextLeft;
    kv::Handle<kv::SceneObject> NextRight;

    static int MissionCount();
    static const char* Label(int mission);
    static const char* Title(int mission);

    void OnEnable() override;
    void OnNextRight();
    void OnNextLeft();
    // Shows the current mission; with `choose` it also becomes the level the next play starts.
    void ShowMenu(bool choose = true);
    // Makes the shown mission the current level (career mode).
    void Choose();
};

class MissionChooseNext : public MenuButton {
    KV_COMPONENT(MissionChooseNext)
  public:
    kv::Handle<MissionPanel> mpParent;
    bool IamRightButton = false;
    void OnTouch() override;
    using Touchable::OnTouch;
};
