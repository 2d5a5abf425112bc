/*
 * A touch flips the stored scheme between 1 (swipe) and 0, reports and saves it, and redraws the
 * label that Start first filled in.
 */
#include "game/player/Controls.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"

void Controls::Start() {
    MenuButton::Start();
    Refresh();
}

void Controls::Refresh() {
    if (kv::TextMesh* t = info.get()) t->setText(GameSettings::swipe() == 1 ? SwipeText : ButtonsText);
}

void Controls::OnTouch() {
    int& s = GameSettings::swipe();
    s = s == 1 ? 0 : 1;
    SWRVE_EventsManager::Controls(s == 1);
    Refresh();
    GameSettings::saveControl();
}
