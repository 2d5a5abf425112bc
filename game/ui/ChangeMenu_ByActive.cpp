/*
 * Sets the countdown's run flag before the window switch; with both flags set, the restart wins.
 */
#include "game/ui/ChangeMenu_ByActive.h"

#include "game/modes/TimeCount.h"
#include "game/ui/GuiManager.h"

void ChangeMenu_ByActive::OnTouch() {
    if (TimeCount* t = timeCount.get()) {
        if (StopTimeCount) t->run = false;
        if (WakeUpTimeCount) t->run = true;
    }
    if (GuiManager* g = GuiManager::instance()) g->OpenWindow(Menu.get(), parent.get());
}
