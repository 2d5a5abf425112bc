// The interface's counter texts (health packs, score, nitro, cash, keys, shields): each follows
// the event id its type belongs to and rewrites its text on every update of that id.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/ui/Menu_Event_Listener.h"

enum class MenuListener_InLevelTextType : int {
    HEALTH_LONG_TEXT = 1,
    HEALTH_SHORT_TEXT = 2,
    HEALTH_SHORT_TEXT_IN_MENU = 3,
    SCORE_SHORT_TEXT = 4,
    BOOST_SHORT_TEXT = 5,
    TOTAL_BOOST_SHORT_TEXT = 6,
    BOOST_SHORT_TEXT_IN_MENU = 7,
    TOTAL_SCORE_TEXT = 8,
    SAVEME_SHORT_TEXT = 9,
    SAVEME_LONG_TEXT = 10,
    SHIELD_SHORT_TEXT = 11,
    ON_HIDE_HUD_SCORE = 12,
    ON_HIDE_HUD_NITRO = 13,
    ON_HIDE_HUD_HP = 14,
    ON_HIDE_HUD_TOTAL_SCORE = 15,
    ON_CASH_REWARDED_FAILURE = 16,
    ON_CASH_REWARDED = 17,
};

class MenuListener_InLevelText : public Menu_Event_Listener {
    KV_COMPONENT(MenuListener_InLevelText)
  public:
    kv::Handle<kv::TextMesh> textMesh;
    kv::Handle<kv::SceneObject> max;        // optional: shown when the stock is full
    kv::Handle<kv::SceneObject> available;  // optional: shown otherwise
    MenuListener_InLevelTextType type = MenuListener_InLevelTextType::HEALTH_SHORT_TEXT;

    // The event id a type follows (the listener's default id for types that follow none).
    static int IdFor(MenuListener_InLevelTextType t, int fallback);
    // The text a type shows now, and whether its stock counts as full (for max / available).
    static std::string TextFor(MenuListener_InLevelTextType t, bool& hasText, int& fullState);

    void Awake() override;
    void OnUpdate() override;
};
