/*
 * Ties two switches and a few texts to GameSettings. A switch flips the profile value in place,
 * saves it and refreshes what displays it. The texts read their value on start, and the record
 * texts again on enable; they do not watch the settings, so ChangeSpeedUnits has to call the ones
 * that depend on the unit.
 */
#include "game/ui/SpeedUnitsSettings.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/DotString.h"

void VibrationsOnOf::OnEnable() {
    if (ButtonSwitcher* b = button.get()) {
        b->Change(GameSettings::vibration());
        // The handler captures this, so OnDisable must remove it by the token; otherwise
        // re-enabling would add a second handler and one touch would flip the setting twice.
        token_ = b->AddTouched([this] { OnChange(); });
    }
}

void VibrationsOnOf::OnDisable() {
    if (ButtonSwitcher* b = button.get()) b->RemoveTouched(token_);
}

// The profile is the source of truth: the new state comes from it, and the switch is then set to
// match.
void VibrationsOnOf::OnChange() {
    bool on = !GameSettings::vibration();
    GameSettings::vibration() = on;
    if (ButtonSwitcher* b = button.get()) b->Change(on);
    SWRVE_EventsManager::Vibration(on);
    GameSettings::saveControl();
}

void VelocityUnitText::updateText() {
    if (auto* t = GetComponent<kv::TextMesh>()) t->setText(GameSettings::UnitString());
}

void ChangeSpeedUnits::Start() {
    MenuButton::Start();
    // A label assigned beforehand is kept; the search only fills an empty handle.
    if (!label) label = GetComponentInChildren<kv::TextMesh>(true);
    SelfText();
}

void ChangeSpeedUnits::OnTouch() {
    // The flag flips before the texts are updated, because VelocityUnitText and SelfText read the
    // unit from the profile at that moment.
    GameSettings::IsKM() = !GameSettings::IsKM();
    GameSettings::SaveIsKM();
    if (VelocityUnitText* u = _velocityUnitText.get()) u->updateText();
    if (VelocityText* v = _velocityText.get()) v->updateText();
    SelfText();
}

void ChangeSpeedUnits::SelfText() {
    if (!selfText) return;
    if (kv::TextMesh* t = label.get()) t->setText(GameSettings::IsKM() ? "Miles PH?" : "Km PH?");
}

// Also called from OnEnable, so it runs more than once and has to stay repeatable. A record never
// stored reads as 0.
void velocityRecordTextUpdate::Start() {
    if (auto* v = GetComponent<VelocityText>()) {
        v->speed = kv::PrefsStore::Instance().GetFloat("speedRecord", 0);
        v->updateText();
    }
}

void scoreRecordUpdateText::Start() {
    // The boards are loaded first so that slot 0 holds the stored best score when it is read
    // below.
    GameSettings::LoadLeaderBoards();
    if (auto* t = GetComponent<kv::TextMesh>())
        t->setText(DotString::Convert(GameSettings::leaderBoard_score()[0]));
}
