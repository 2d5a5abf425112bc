// Link buttons: the microblog post with the game's fixed text, and the maker's developer page
// (with its cross-promotion report). The addresses come from the settings
// ("social.microblog_compose_url", "store.developer_url").
#pragma once

#include <string>

#include "game/player/MenuButton.h"

class TwitterShare : public MenuButton {
    KV_COMPONENT(TwitterShare)
  public:
    static constexpr const char* kText =
        "Hey I`ve just play Korvane and it was awesome. You should try it!!!";
    // Every byte outside the unreserved set as %XX.
    static std::string UrlEscape(const std::string& s);
    void OnTouch() override;
    using Touchable::OnTouch;
};

class ChartButton : public MenuButton {
    KV_COMPONENT(ChartButton)
  public:
    std::string area;
    void OnTouch() override;
    using Touchable::OnTouch;
};
