// Counts a shop button's appearances on screen and its touches, for the store's statistics:
// each new appearance is counted once, however long it stays.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

class ShopButton;

class VisibilityCheck {
  public:
    enum class VisibilityCheckState { BEGINING_VISABLE = 0, VISABLE = 1, END_VISABLE = 2 };

    VisibilityCheck() = default;
    // The drawn part is the button's own renderer when active, else the first active one below.
    explicit VisibilityCheck(ShopButton& button);

    VisibilityCheckState state = VisibilityCheckState::BEGINING_VISABLE;
    bool isVisiable() const;
    void Update();
    void OnClick();

    static std::string ViewKey(const std::string& id) { return "showItemCount" + id; }
    static std::string ClickKey(const std::string& id) { return "showItemClicked" + id; }

  private:
    ShopButton* button_ = nullptr;
    kv::Handle<kv::Renderer> renderer_;
};
