// The rate window. The star buttons (`RecordRatings`) set how many stars were given; the submit
// button opens the store listing named in the settings ("store.listing_url"), records that the
// game was rated and reports "ui.gameplay.Rated3StarsOrLess" below 4 stars, else
// "SubmittedFeedBack". As the hide button it only goes back to the main menu.
//
// The rated flag is written only by a submit: opening the window does not clear a rating given
// before.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/player/MenuButton.h"

class submitRatings : public MenuButton {
    KV_COMPONENT(submitRatings)
  public:
    static submitRatings* Instance;
    bool isHideBtn = false;
    int starsGiven = 5;
    std::vector<kv::Handle<kv::SceneObject>> starsTextures;  // yellow when given, grey otherwise
    SWRVE_EventsManager::MenuButtonReport report;

    void Awake() override;
    void OnDestroy() override;
    void OnTouch() override;
    using Touchable::OnTouch;
    // The star buttons: show `stars` stars as given.
    void SetStars(int stars);
};

class RecordRatings : public MenuButton {
    KV_COMPONENT(RecordRatings)
  public:
    int StarsGiven = 5;
    void OnTouch() override;
    using Touchable::OnTouch;
};
