/*
 * Keeps a counter text in step with the game: Awake ties the component to the event id of its
 * type, and OnUpdate rebuilds the text through TextFor. Values are read from the settings, the run
 * state and the keys at that moment, so the event only says when to refresh. IdFor and TextFor are
 * static and depend on no instance.
 */
#include "game/ui/MenuListener_InLevelText.h"

#include <cmath>

#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/ui/InLevelRunState.h"
#include "game/ui/MenuLeveLEventHandlerType.h"

namespace {
using Ty = MenuListener_InLevelTextType;
using Ev = MenuLeveLEventHandlerType;

std::string Whole(long long v) {
    return std::to_string(v);
}
// Nitro is kept as a float; it is shown rounded to a whole number.
std::string NoDecimals(float v) {
    // Rounds to the nearest whole, halves away from zero: 2.5 shows as 3.
    return Whole(std::llround(v));
}
}  // namespace

// Has no default case, so a compiler can warn when a new type is not listed. A type that is left
// out ends up with the fallback id.
int MenuListener_InLevelText::IdFor(MenuListener_InLevelTextType t, int fallback) {
    switch (t) {
        case Ty::HEALTH_LONG_TEXT:
        case Ty::HEALTH_SHORT_TEXT:
        case Ty::HEALTH_SHORT_TEXT_IN_MENU:
        case Ty::ON_HIDE_HUD_HP:
            return int(Ev::HEALTH);
        case Ty::SCORE_SHORT_TEXT:
        case Ty::ON_HIDE_HUD_SCORE:
            return int(Ev::SCORE);
        case Ty::BOOST_SHORT_TEXT:
        case Ty::TOTAL_BOOST_SHORT_TEXT:
        case Ty::BOOST_SHORT_TEXT_IN_MENU:
        case Ty::ON_HIDE_HUD_NITRO:
            return int(Ev::BOOST);
        case Ty::TOTAL_SCORE_TEXT:
        case Ty::ON_HIDE_HUD_TOTAL_SCORE:
            return int(Ev::TOTAL_SCORE);
        case Ty::SAVEME_SHORT_TEXT:
        case Ty::SAVEME_LONG_TEXT:
            return int(Ev::SAVE_ME);
        case Ty::SHIELD_SHORT_TEXT:
            return int(Ev::SHIELD);
        case Ty::ON_CASH_REWARDED_FAILURE:
        case Ty::ON_CASH_REWARDED:
            break;
    }
    return fallback;
}

// fullState: -1 when the type has no max / available pair, else 1 (full) or 0.
std::string MenuListener_InLevelText::TextFor(MenuListener_InLevelTextType t, bool& hasText, int& fullState) {
    hasText = true;
    fullState = -1;
    switch (t) {
        case Ty::HEALTH_LONG_TEXT:
            return "you have " + Whole(GameSettings::health()) + "x";
        case Ty::HEALTH_SHORT_TEXT:
        case Ty::HEALTH_SHORT_TEXT_IN_MENU:
            return Whole(GameSettings::health());
        case Ty::SCORE_SHORT_TEXT:
            return Whole(InLevelRunState::Score());
        case Ty::BOOST_SHORT_TEXT:
            // The run's own nitro, a float; the TOTAL and IN_MENU types below show the stock in
            // the settings instead.
            return NoDecimals(InLevelRunState::Nitro());
        case Ty::TOTAL_BOOST_SHORT_TEXT:
            return Whole(GameSettings::nitro());
        case Ty::BOOST_SHORT_TEXT_IN_MENU: {
            auto& ab = GameSettings::abilities();
            // The capacity is read only if the ability list reaches that index; otherwise -1 is
            // used, which no stock of zero or more equals, so the state is 0.
            int cap = int(ab.size()) > GameSettings::NitroCapacityAbility
                          ? ab[GameSettings::NitroCapacityAbility].currentVal()
                          : -1;
            fullState = GameSettings::nitro() == cap ? 1 : 0;
            return Whole(GameSettings::nitro());
        }
        case Ty::TOTAL_SCORE_TEXT:
            return Whole(GameSettings::Cash());
        case Ty::SAVEME_SHORT_TEXT:
            return Whole(Keys::Count());
        case Ty::SAVEME_LONG_TEXT:
            return "you have: " + Whole(Keys::Count()) + "x";
        case Ty::SHIELD_SHORT_TEXT:
            // Five shields count as full: 5 gives 1, 4 gives 0.
            fullState = GameSettings::shield() == 5 ? 1 : 0;
            return Whole(GameSettings::shield());
        case Ty::ON_HIDE_HUD_SCORE:
            return "SCORE: " + Whole(InLevelRunState::Score());
        case Ty::ON_HIDE_HUD_NITRO:
            return "NITRO: " + NoDecimals(InLevelRunState::Nitro());
        case Ty::ON_HIDE_HUD_HP:
            return "HP: " + Whole(GameSettings::health());
        case Ty::ON_HIDE_HUD_TOTAL_SCORE:
            return "CASH: " + Whole(GameSettings::Cash());
        case Ty::ON_CASH_REWARDED_FAILURE:
        case Ty::ON_CASH_REWARDED:
            break;
    }
    // Reached by the cash reward types, whose text OnUpdate then leaves untouched.
    hasText = false;
    return {};
}

void MenuListener_InLevelText::Awake() {
    // A text mesh that is already wired wins over the one on this object.
    if (!textMesh) textMesh = GetComponent<kv::TextMesh>();
    // The id is worked out once, so the type must be set before Awake; a later change alters the
    // text but not the event followed.
    id = IdFor(type, id);
}

void MenuListener_InLevelText::OnUpdate() {
    bool hasText = false;
    int full = -1;
    std::string s = TextFor(type, hasText, full);
    if (hasText && textMesh) textMesh->setText(s);
    // Switches the pair only for types that report a state, and only when both objects are set;
    // exactly one of them is then active.
    if (full >= 0 && max && available) {
        max->SetActive(full == 1);
        available->SetActive(full == 0);
    }
}
