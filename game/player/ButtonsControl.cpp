/*
 * Turns touches on the in-level buttons into calls on ControllerManager, PlayerManager and the
 * window system, chosen by _controlButtonType. The managers are fetched anew at each touch and may
 * be null, in which case the action that needs them is skipped.
 */
#include "game/player/ButtonsControl.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/modes/Achievements.h"
#include "game/player/CarMovement.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/ui/GuiManager.h"

bool ButtonsControl::inverseControl = false;

void ButtonsControl::Start() {
    MenuButton::Start();
    // The flag is shared by all the buttons and each one's Start clears it, so a level that wants
    // swapped lanes must set it after they have started.
    inverseControl = false;
    if (GameSettings::swipe() == 1) gameObject().SetActive(false);
    if (_controlButtonType == ButtonControlType::KILL_ON_DEBUG && !GuiManager::debugMode)
        engine().Destroy(&gameObject());
}

void ButtonsControl::OnTouch() {
    ControllerManager* cm = ControllerManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    switch (_controlButtonType) {
        case ButtonControlType::LEFT:
            if (cm) inverseControl ? cm->Right() : cm->Left();
            break;
        case ButtonControlType::RIGHT:
            if (cm) inverseControl ? cm->Left() : cm->Right();
            break;
        case ButtonControlType::BOOST: {
            CarMovement* car = pm ? pm->carMovement() : nullptr;
            // Tested before the nitro level, so a running turbo can be ended even when the tank is
            // already empty.
            if (car && car->turboLocked) {
                if (cm) cm->Down();
            } else if (pm && pm->Nitro.isEmpty()) {
                if (!pm->killed())
                    if (GuiManager* g = GuiManager::instance()) g->NitroOut();
            } else if (cm) {
                cm->Up();
            }
            break;
        }
        case ButtonControlType::HP:
            if (!pm || pm->killed()) break;
            // The stock of packs is checked before the damage, so with none left the touch pauses
            // and opens the offer even on an undamaged car.
            if (GameSettings::health() <= 0) {
                SWRVE_EventsManager::OutOfHealth_WhenPlayer_TryTo_Fix();
                GuiManager::FastPause();
                // A pack is spent only when there is damage to repair; a touch on an intact car
                // costs nothing.
                if (GuiManager* g = GuiManager::instance()) g->OpenWindow(g->healtPackUp.get(), nullptr);
            } else if (pm->damage() > 0.001f) {
                GameSettings::health(GameSettings::health() - 1);
                pm->setDamage(0);
                Achievements::checkAndSet(FixMeUpAchievementId);
            }
            break;
        case ButtonControlType::KILL_ON_DEBUG:
            if (pm) pm->setDamage(pm->damage() + 666);
            break;
    }
}
