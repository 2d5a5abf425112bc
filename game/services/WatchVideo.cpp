/*
 * Turns a touch into a reported request for a rewarded video.
 */
#include "game/services/WatchVideo.h"

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/DateTime.h"
#include "game/services/CallBacks.h"
#include "game/ui/GuiManager.h"

long long WatchVideo::dataTime = 0;

void WatchVideo::OnTouch() {
    dataTime = DateTime::Now().ToBinary();
    SWRVE_EventsManager::WatchVideo();
    if (PreviousWindow.get())
        if (GuiManager* g = GuiManager::instance()) g->previousWindow = PreviousWindow;
    if (type == WatchVideoButton::CASH) SWRVE_EventsManager::WatchVideoSpecifed("Cash");
    // The cast keeps the number, so both enums must agree: CASH goes over as 2 and NITRO as 3.
    CallBacks::RequestRewardedVideo(static_cast<CallBacks::AdmobRewardType>(type));
}
