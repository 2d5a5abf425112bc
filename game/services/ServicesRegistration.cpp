/*
 * Binds text names to the enums, components and fields behind the service buttons. The enum tables
 * go in first, then the components, three of which have a `type` field holding one of those enums.
 * The compiler does not check these strings against the members, so renaming a member in C++
 * leaves the registered name as it was.
 */
#include "game/services/ServicesRegistration.h"

#include "engine/core/Registry.h"
#include "game/player/MenuButtonFields.h"
#include "game/services/CallBacks.h"
#include "game/services/FBButton.h"
#include "game/services/GameServiceMgr.h"
#include "game/services/TwitterShare.h"
#include "game/services/WatchVideo.h"
#include "game/services/submitRatings.h"

using kv::ComponentRegistry;

void RegisterServicesComponents() {
    using V = WatchVideo::WatchVideoButton;
    // `WatchVideo::OnTouch` casts this enum by number to the ads layer's reward kind, so a new row
    // here needs an enumerator with the matching number there.
    ComponentRegistry::RegisterEnum<V>("WatchVideoButton", {{"HEALTH", V::HEALTH},
                                                            {"FUEL_UP", V::FUEL_UP},
                                                            {"CASH", V::CASH},
                                                            {"NITRO", V::NITRO},
                                                            {"SHIELD", V::SHIELD}});
    using S = FBButton::ShareTypes;
    ComponentRegistry::RegisterEnum<S>("ShareTypes", {{"shareNewScore", S::shareNewScore},
                                                      {"shareApplication", S::shareApplication},
                                                      {"shareNewRecord", S::shareNewRecord},
                                                      {"likeApplicationFanpage", S::likeApplicationFanpage},
                                                      {"likePellamFanpage", S::likePellamFanpage},
                                                      {"facebooklikepage", S::facebooklikepage}});
    using L = GameServiceLeaderboards::LeaderboardsType;
    ComponentRegistry::RegisterEnum<L>("LeaderboardsType", {{"SPEED", L::SPEED}, {"SCORE", L::SCORE}});

    ComponentRegistry::Register<CallBacks>("CallBacks");
    // The class starts `type` at HEALTH, so a button whose type is never set asks for the health
    // reward.
    RegisterMenuButton<WatchVideo>("WatchVideo")
        .Field("type", &WatchVideo::type)
        .Field("PreviousWindow", &WatchVideo::PreviousWindow);
    RegisterMenuButton<FBButton>("FBButton")
        .Field("type", &FBButton::type)
        .Field("BeforeClickStuff", &FBButton::BeforeClickStuff)
        .Field("OnLoadingStuff", &FBButton::OnLoadingStuff)
        .Field("OnFaildStuff", &FBButton::OnFaildStuff)
        .Field("OnProcessingFinishedStuff", &FBButton::OnProcessingFinishedStuff)
        .Field("OnDisabledStuff", &FBButton::OnDisabledStuff);
    RegisterMenuButton<RecordRatings>("RecordRatings").Field("StarsGiven", &RecordRatings::StarsGiven);
    // No fields are listed: the post's text is a constant of the class and the address comes from
    // the settings.
    RegisterMenuButton<TwitterShare>("TwitterShare");
    // `area` is the text handed to the cross-promotion report when the button is touched.
    RegisterMenuButton<ChartButton>("ChartButton").Field("area", &ChartButton::area);
    RegisterMenuButton<GameServiceLeaderboards>("GameServiceLeaderboards")
        .Field("type", &GameServiceLeaderboards::type);
    RegisterMenuButton<GameServiceAchievments>("GameServiceAchievments");
}
