/*
 * Gives the interface's component classes, their fields and three enums the text names under which
 * the registry knows them, and installs the interface's content into an engine.
 * RegisterUiComponents handles the types, enums first, then components and buttons, and ends by
 * registering the menu's own set. InstallUiContent is a separate step that builds on an engine and
 * registers nothing itself. The names are plain strings beside the members they stand for, so the
 * two have to be kept in step by hand.
 */
#include "game/ui/UiRegistration.h"

#include "engine/core/Registry.h"
#include "game/modes/TimeCount.h"
#include "game/modes/TimeCountDigitInst.h"
#include "game/modes/TimeManager.h"
#include "game/modes/TotalGamesTimer.h"
#include "game/player/MenuButtonFields.h"
#include "game/services/submitRatings.h"
#include "game/shop/FillGasButton.h"
#include "game/shop/FillTankMenu.h"
#include "game/shop/RepairByHealthPacks.h"
#include "game/shop/UpsellButtonInLevel.h"
#include "game/ui/BackButton.h"
#include "game/ui/ChangeMenu_ByActive.h"
#include "game/ui/GameplayFlowButton.h"
#include "game/ui/GuiManager.h"
#include "game/ui/Hard_Menu_Event_Listener.h"
#include "game/ui/HudFuelBar.h"
#include "game/ui/HudManager.h"
#include "game/ui/InLevelInterface.h"
#include "game/ui/MenuListener_InLevelText.h"
#include "game/ui/MenuRegistration.h"
#include "game/ui/Menu_Event_Listener.h"
#include "game/ui/RepairPanel_Listener.h"
#include "game/ui/ScreenAnchor.h"
#include "game/ui/VelocityText.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

using kv::ComponentRegistry;

void RegisterUiComponents() {
    using T = MenuListener_InLevelTextType;
    // The string is what the registry stores, apart from the enumerator: renaming the enumerator
    // in code leaves the registered name as it was, and a value added to the enum has no name
    // until it gets a pair here.
    ComponentRegistry::RegisterEnum<MenuListener_InLevelTextType>(
        "MenuListener_InLevelTextType", {{"HEALTH_LONG_TEXT", T::HEALTH_LONG_TEXT},
                                         {"HEALTH_SHORT_TEXT", T::HEALTH_SHORT_TEXT},
                                         {"HEALTH_SHORT_TEXT_IN_MENU", T::HEALTH_SHORT_TEXT_IN_MENU},
                                         {"SCORE_SHORT_TEXT", T::SCORE_SHORT_TEXT},
                                         {"BOOST_SHORT_TEXT", T::BOOST_SHORT_TEXT},
                                         {"TOTAL_BOOST_SHORT_TEXT", T::TOTAL_BOOST_SHORT_TEXT},
                                         {"BOOST_SHORT_TEXT_IN_MENU", T::BOOST_SHORT_TEXT_IN_MENU},
                                         {"TOTAL_SCORE_TEXT", T::TOTAL_SCORE_TEXT},
                                         {"SAVEME_SHORT_TEXT", T::SAVEME_SHORT_TEXT},
                                         {"SAVEME_LONG_TEXT", T::SAVEME_LONG_TEXT},
                                         {"SHIELD_SHORT_TEXT", T::SHIELD_SHORT_TEXT},
                                         {"ON_HIDE_HUD_SCORE", T::ON_HIDE_HUD_SCORE},
                                         {"ON_HIDE_HUD_NITRO", T::ON_HIDE_HUD_NITRO},
                                         {"ON_HIDE_HUD_HP", T::ON_HIDE_HUD_HP},
                                         {"ON_HIDE_HUD_TOTAL_SCORE", T::ON_HIDE_HUD_TOTAL_SCORE},
                                         {"ON_CASH_REWARDED_FAILURE", T::ON_CASH_REWARDED_FAILURE},
                                         {"ON_CASH_REWARDED", T::ON_CASH_REWARDED}});
    using G = GameplayFlowButtonType;
    // The pairs bind by name, not by position, so their order here need not follow the enum's
    // declaration.
    ComponentRegistry::RegisterEnum<GameplayFlowButtonType>(
        "GameplayFlowButtonType", {{"ContinueGameplay", G::ContinueGameplay},
                                   {"Pause", G::Pause},
                                   {"Exit", G::Exit},
                                   {"Restart", G::Restart},
                                   {"ExitHard", G::ExitHard},
                                   {"ContinueGameplay_OrBack", G::ContinueGameplay_OrBack}});
    // SHILED is spelled the same in the string and in the enumerator. Changing only the string
    // would still compile but would change the registered name.
    ComponentRegistry::RegisterEnum<UpsellType>("UpsellType", {{"SHILED", UpsellType::SHILED},
                                                               {"NITRO", UpsellType::NITRO},
                                                               {"CASH", UpsellType::CASH},
                                                               {"HEALTH", UpsellType::HEALTH}});

    // Registered by name alone, with no fields.
    ComponentRegistry::Register<_Menu_LeveL_EventDispatcher>("_Menu_LeveL_EventDispatcher");
    ComponentRegistry::Register<Menu_Event_Listener>("Menu_Event_Listener")
        .Field("id", &Menu_Event_Listener::id);
    ComponentRegistry::Register<Hard_Menu_Event_Listener>("Hard_Menu_Event_Listener")
        .Field("id", &Hard_Menu_Event_Listener::id);
    // The cast fixes the member pointer's class to this component. A pointer to an inherited
    // member has the base class in its type, and the field would otherwise not be typed as
    // belonging to MenuListener_InLevelText.
    ComponentRegistry::Register<MenuListener_InLevelText>("MenuListener_InLevelText")
        .Field("id", static_cast<int MenuListener_InLevelText::*>(&MenuListener_InLevelText::id))
        .Field("textMesh", &MenuListener_InLevelText::textMesh)
        .Field("max", &MenuListener_InLevelText::max)
        .Field("available", &MenuListener_InLevelText::available)
        .Field("type", &MenuListener_InLevelText::type);
    // id is inherited here, so &RepairPanel_Listener::id alone would be a pointer to a member of a
    // base class; the cast turns it into one of this class. The constructor sets id to 1, Show
    // starts true, and an unset panel means the listener's own object.
    ComponentRegistry::Register<RepairPanel_Listener>("RepairPanel_Listener")
        .Field("id", static_cast<int RepairPanel_Listener::*>(&RepairPanel_Listener::id))
        .Field("Show", &RepairPanel_Listener::Show)
        .Field("panel", &RepairPanel_Listener::panel);

    // The strings repeat the member names letter for letter, including spellings such as
    // healtPackUp, licznikRepairMe and tittle. The compiler checks the member but not the string,
    // so a slip in the string goes unnoticed at build time.
    ComponentRegistry::Register<GuiManager>("GuiManager")
        .Field("pauseMenu", &GuiManager::pauseMenu)
        .Field("saveMe", &GuiManager::saveMe)
        .Field("rateMe", &GuiManager::rateMe)
        .Field("earnVideoFailure", &GuiManager::earnVideoFailure)
        .Field("moreGold", &GuiManager::moreGold)
        .Field("moreHealth", &GuiManager::moreHealth)
        .Field("nitro", &GuiManager::nitro)
        .Field("shield", &GuiManager::shield)
        .Field("needMoreGold", &GuiManager::needMoreGold)
        .Field("firstTimeGas", &GuiManager::firstTimeGas)
        .Field("healtPackUp", &GuiManager::healtPackUp)
        .Field("onHealthEarnedWindow", &GuiManager::onHealthEarnedWindow)
        .Field("FirstTimeGameOver", &GuiManager::FirstTimeGameOver)
        .Field("hud", &GuiManager::hud)
        .Field("OnHideHudObject", &GuiManager::OnHideHudObject)
        .Field("AllWindows", &GuiManager::AllWindows)
        .Field("previousWindow", &GuiManager::previousWindow)
        .Field("currentPanel", &GuiManager::currentPanel)
        .Field("back_action", &GuiManager::back_action)
        .Field("M_OutOfHP_D__tittle_text_mesh", &GuiManager::M_OutOfHP_D__tittle_text_mesh)
        .Field("M_CarIsSmashed_D__tittle_text_mesh", &GuiManager::M_CarIsSmashed_D__tittle_text_mesh)
        .Field("GasFill", &GuiManager::GasFill)
        .Field("tutorial", &GuiManager::tutorial)
        .Field("licznikRepairMe", &GuiManager::licznikRepairMe)
        .Field("planeShake", &GuiManager::planeShake)
        .Field("damageShake", &GuiManager::damageShake)
        .Field("speedShake", &GuiManager::speedShake);
    ComponentRegistry::Register<HudManager>("HudManager")
        .Field("speed", &HudManager::speed)
        .Field("coinIcon", &HudManager::coinIcon)
        .Field("nitroIcon", &HudManager::nitroIcon)
        .Field("healthIcon", &HudManager::healthIcon)
        .Field("speedBar", &HudManager::speedBar)
        .Field("hpCircleBar", &HudManager::hpCircleBar)
        .Field("hud", &HudManager::hud)
        .Field("IconScale", &HudManager::IconScale)
        .Field("sunset", &HudManager::sunset);
    // speed has another writer: velocityRecordTextUpdate sets it from the stored record on start
    // and enable, so on an object that carries both, a value given through this field is replaced.
    ComponentRegistry::Register<VelocityText>("VelocityText")
        .Field("speed", &VelocityText::speed)
        .Field("unit", &VelocityText::unit)
        .Field("text", &VelocityText::text)
        .Field("unitLabel", &VelocityText::unitLabel);
    // Covers the anchor's per-object data; FullScaleHalfWidth and MinScale are class constants and
    // have no entry. The two portrait fields take effect only with portraitPlacement on.
    // SetPortrait sets the three together, but through these fields they are separate and
    // portraitPlacement must be set too.
    ComponentRegistry::Register<ScreenAnchor>("ScreenAnchor")
        .Field("anchor", &ScreenAnchor::anchor)
        .Field("offset", &ScreenAnchor::offset)
        .Field("fitWidth", &ScreenAnchor::fitWidth)
        .Field("baseScale", &ScreenAnchor::baseScale)
        .Field("portraitPlacement", &ScreenAnchor::portraitPlacement)
        .Field("portraitAnchor", &ScreenAnchor::portraitAnchor)
        .Field("portraitOffset", &ScreenAnchor::portraitOffset)
        .Field("view", &ScreenAnchor::view);
    ComponentRegistry::Register<HudFuelBar>("HudFuelBar")
        .Field("fill", &HudFuelBar::fill)
        .Field("lowFuel", &HudFuelBar::lowFuel);

    // The button classes go through RegisterMenuButton rather than calling the registry directly;
    // its result takes Field in the same way, so the chains read alike. PadMenuFocus finds this
    // class by a dynamic_cast to send it the controller's B press.
    RegisterMenuButton<BackButton>("BackButton")
        .Field("isExitFromGame", &BackButton::isExitFromGame)
        .Field("backToGame", &BackButton::backToGame)
        .Field("backToGameIfAlive", &BackButton::backToGameIfAlive)
        .Field("backMenu", &BackButton::backMenu)
        .Field("btnText", &BackButton::btnText);
    // Field names belong to their component's chain, so a name such as type can appear here and
    // again on UpsellButtonInLevel, MenuListener_InLevelText and TimeCount.
    RegisterMenuButton<GameplayFlowButton>("GameplayFlowButton")
        .Field("type", &GameplayFlowButton::type)
        .Field("text", &GameplayFlowButton::text);
    RegisterMenuButton<ChangeMenu_ByActive>("ChangeMenu_ByActive")
        .Field("Menu", &ChangeMenu_ByActive::Menu)
        .Field("parent", &ChangeMenu_ByActive::parent)
        .Field("timeCount", &ChangeMenu_ByActive::timeCount)
        .Field("StopTimeCount", &ChangeMenu_ByActive::StopTimeCount)
        .Field("WakeUpTimeCount", &ChangeMenu_ByActive::WakeUpTimeCount);
    // No fields are chained on, so this line adds nothing beyond what RegisterMenuButton itself
    // sets up.
    RegisterMenuButton<RepairByHealthPacks>("RepairByHealthPacks");
    RegisterMenuButton<FillGasButton>("FillGasButton")
        .Field("free", &FillGasButton::free)
        .Field("previousMenu", &FillGasButton::previousMenu);
    // free and previousMenu are also registered for FillGasButton, but through that class's own
    // members; a change to one chain does not carry over to the other.
    RegisterMenuButton<UpsellButtonInLevel>("UpsellButtonInLevel")
        .Field("free", &UpsellButtonInLevel::free)
        .Field("previousMenu", &UpsellButtonInLevel::previousMenu)
        .Field("price", &UpsellButtonInLevel::price)
        .Field("type", &UpsellButtonInLevel::type);
    RegisterMenuButton<submitRatings>("submitRatings")
        .Field("isHideBtn", &submitRatings::isHideBtn)
        .Field("starsGiven", &submitRatings::starsGiven)
        .Field("starsTextures", &submitRatings::starsTextures);
    // Goes straight to the registry, unlike the shop buttons above it, so it gets only the one
    // field listed here.
    ComponentRegistry::Register<FillTankMenu>("FillTankMenu").Field("timeCount", &FillTankMenu::timeCount);

    // deltaTime is this class's own member, not the engine's kv::Time::deltaTime() that the
    // animated components read.
    ComponentRegistry::Register<TimeManager>("TimeManager")
        .Field("time0", &TimeManager::time0)
        .Field("deltaTime", &TimeManager::deltaTime)
        .Field("TotalTimeSpendedInInapp", &TimeManager::TotalTimeSpendedInInapp)
        .Field("LargeDeltaTimeBucket", &TimeManager::LargeDeltaTimeBucket);
    ComponentRegistry::Register<TimeCount>("TimeCount")
        .Field("timeToEnd", &TimeCount::timeToEnd)
        .Field("run", &TimeCount::run)
        .Field("finished", &TimeCount::finished)
        .Field("sec", &TimeCount::sec)
        .Field("type", &TimeCount::type)
        .Field("timeCountDigit", &TimeCount::timeCountDigit)
        .Field("timeUnitText", &TimeCount::timeUnitText);
    ComponentRegistry::Register<TimeCountDigitInst>("TimeCountDigitInst")
        .Field("charts", &TimeCountDigitInst::charts)
        .Field("axis", &TimeCountDigitInst::axis)
        .Field("previousDigit", &TimeCountDigitInst::previousDigit)
        .Field("nextDigit", &TimeCountDigitInst::nextDigit)
        .Field("run", &TimeCountDigitInst::run)
        .Field("_lerp", &TimeCountDigitInst::_lerp);
    ComponentRegistry::Register<TotalGamesTimer>("TotalGamesTimer").Field("timer", &TotalGamesTimer::timer);
    // The menu's components are registered as part of this call, so a caller needs only
    // RegisterUiComponents; calling RegisterMenuComponents as well would run that registration
    // twice.
    RegisterMenuComponents();
}

// Installs the in-level interface first and the menu content second, both into the same engine.
// Component registration is not part of it and has to be called on its own.
void InstallUiContent(kv::Engine& engine) {
    InLevelInterface::Install(engine);
    InstallMenuContent(engine);
}
