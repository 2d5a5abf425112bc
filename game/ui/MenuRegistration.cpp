/*
 * Puts the menu's component types into the engine's registry and installs the menu scene and audio
 * settings. RegisterMenuComponents ties each C++ type to a string name and chains Field calls that
 * tie member pointers to names of their own; button types go through RegisterMenuButton, which
 * allows the same chaining. InstallMenuContent is a separate step because it needs the engine,
 * while registration takes no argument.
 */
#include "game/ui/MenuRegistration.h"

#include "engine/core/Registry.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/camera/MenuCamera.h"
#include "game/modes/LevelChooser.h"
#include "game/modes/MissionPanel.h"
#include "game/modes/ScoreSummary.h"
#include "game/player/MenuButtonFields.h"
#include "game/ui/Allerts.h"
#include "game/ui/AudioSettings.h"
#include "game/ui/ButtonSwitcher.h"
#include "game/ui/MainMenuButtons.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/MainMenuScene.h"
#include "game/ui/MenuKeyNavigation.h"
#include "game/ui/MenuLevelTexts.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/MenuWidgetsMore.h"
#include "game/ui/MusicONOFF.h"
#include "game/ui/Notification.h"
#include "game/ui/OrientedAnchor.h"
#include "game/ui/SpeedUnitsSettings.h"
#include "game/ui/StarsInMenu.h"
#include "game/ui/Turntable.h"

using kv::ComponentRegistry;

// The compiler checks the type and the member pointers but not the strings beside them, so a wrong
// name still builds. Renaming a class or member in C++ forces a change to the pointer only; the
// string stays as it was for whatever looks it up. Each listed member must also be accessible from
// this free function, so making one private breaks the build here.
void RegisterMenuComponents() {
    ComponentRegistry::Register<MenuCamera>("MenuCamera")
        .Field("id", &MenuCamera::id)
        .Field("ToShow", &MenuCamera::ToShow)
        .Field("SWRVE_EventName", &MenuCamera::SWRVE_EventName)
        .Field("fieldOfView", &MenuCamera::fieldOfView);
    // RealCamera and camera are two separate fields of this type, so their strings must not be
    // swapped; the compiler would not notice.
    ComponentRegistry::Register<MainMenuCameraManager>("MainMenuCameraManager")
        .Field("MainMenu", &MainMenuCameraManager::MainMenu)
        .Field("cameras", &MainMenuCameraManager::cameras)
        .Field("current_MenuCamera_id", &MainMenuCameraManager::current_MenuCamera_id)
        .Field("RealCamera", &MainMenuCameraManager::RealCamera)
        .Field("floatingLerp", &MainMenuCameraManager::floatingLerp)
        .Field("camera", &MainMenuCameraManager::camera);
    // Lists the wiring only. The currentMenuIndex that MenuKeyNavigation checks before going back
    // is not a field here, so it cannot be set by name through this chain.
    ComponentRegistry::Register<MainMenuControler>("MainMenuControler")
        .Field("CameraNotification", &MainMenuControler::CameraNotification)
        .Field("NeedMoreCashCamera", &MainMenuControler::NeedMoreCashCamera)
        .Field("MainMenu", &MainMenuControler::MainMenu)
        .Field("MysteryBoxCamera", &MainMenuControler::MysteryBoxCamera)
        .Field("BoosterPacksCamera", &MainMenuControler::BoosterPacksCamera)
        .Field("Stores", &MainMenuControler::Stores)
        .Field("spawnMoreGames", &MainMenuControler::spawnMoreGames)
        .Field("specialOfferNotify", &MainMenuControler::specialOfferNotify)
        .Field("cashRewardText", &MainMenuControler::cashRewardText)
        .Field("hpRewardText", &MainMenuControler::hpRewardText)
        .Field("dailyRewardText", &MainMenuControler::dailyRewardText);
    ComponentRegistry::Register<Notification>("Notification")
        .Field("MoreGames", &Notification::MoreGames)
        .Field("Records", &Notification::Records)
        .Field("CashReward", &Notification::CashReward)
        .Field("HpReward", &Notification::HpReward)
        .Field("SpeedSummaryScreen", &Notification::SpeedSummaryScreen)
        .Field("ScoreSummaryScreen", &Notification::ScoreSummaryScreen)
        .Field("CashRewardForVideo", &Notification::CashRewardForVideo)
        .Field("CashRewardForFacebook", &Notification::CashRewardForFacebook)
        .Field("DailyBonus", &Notification::DailyBonus);
    // The Field call after RegisterMenuButton adds a member of the button class itself, in the
    // same way as after a plain Register.
    RegisterMenuButton<NextNotificationButton>("NextNotificationButton")
        .Field("videoAnulledButton", &NextNotificationButton::videoAnulledButton);
    ComponentRegistry::Register<NotificationScore>("NotificationScore")
        .Field("cash", &NotificationScore::cash)
        .Field("Record_screen", &NotificationScore::Record_screen)
        .Field("Share_screen", &NotificationScore::Share_screen);
    // The leading underscores belong to the member names and are repeated in the strings; text has
    // none.
    ComponentRegistry::Register<Allerts>("Allerts")
        .Field("_allert", &Allerts::_allert)
        .Field("_clear", &Allerts::_clear)
        .Field("text", &Allerts::text);

    // The key negativ follows the member's spelling, so correcting only one of the two leaves them
    // out of step.
    RegisterMenuButton<LevelChooser>("LevelChooser")
        .Field("id", &LevelChooser::id)
        .Field("frame", &LevelChooser::frame)
        .Field("negativ", &LevelChooser::negativ);
    // LockerLevel uses the plain Register although its neighbours LevelChooser and UnlockLevel are
    // registered as buttons; choose the call by the kind of class, not by the group it stands in.
    ComponentRegistry::Register<LockerLevel>("LockerLevel")
        .Field("unlocked", &LockerLevel::unlocked)
        .Field("unlockForText", &LockerLevel::unlockForText)
        .Field("starsToUnlockNeeded", &LockerLevel::starsToUnlockNeeded);
    // A type without Field calls is still registered under its name; it just lists no members of
    // its own here.
    RegisterMenuButton<UnlockLevel>("UnlockLevel");
    // MissonLabel and MissonName lack an i that MissionSplash has. The members are spelled the
    // same way, so use these exact strings when naming the fields.
    ComponentRegistry::Register<MissionPanel>("MissionPanel")
        .Field("MissionSplash", &MissionPanel::MissionSplash)
        .Field("MissonLabel", &MissionPanel::MissonLabel)
        .Field("MissonName", &MissionPanel::MissonName)
        .Field("NextLeft", &MissionPanel::NextLeft)
        .Field("NextRight", &MissionPanel::NextRight);
    RegisterMenuButton<MissionChooseNext>("MissionChooseNext")
        .Field("mpParent", &MissionChooseNext::mpParent)
        .Field("IamRightButton", &MissionChooseNext::IamRightButton);
    ComponentRegistry::Register<ScoreSummary>("ScoreSummary")
        .Field("LeaderBoardsText", &ScoreSummary::LeaderBoardsText)
        .Field("score", &ScoreSummary::score)
        .Field("great", &ScoreSummary::great)
        .Field("showGreatness", &ScoreSummary::showGreatness);
    // This type's flag is showGreatnes with one s, while ScoreSummary above has showGreatness; a
    // name copied from one to the other does not match.
    ComponentRegistry::Register<SpeedSummary>("SpeedSummary")
        .Field("lastSpeed", &SpeedSummary::lastSpeed)
        .Field("topSpeed", &SpeedSummary::topSpeed)
        .Field("great", &SpeedSummary::great)
        .Field("showGreatnes", &SpeedSummary::showGreatnes);

    RegisterMenuButton<ShowOtherMenu>("ShowOtherMenu")
        .Field("OtherMenu", &ShowOtherMenu::OtherMenu)
        .Field("Parent", &ShowOtherMenu::Parent);
    RegisterMenuButton<ApplicationExit>("ApplicationExit");
    // Both level kinds are served by this one button type, with endless and mission as separate
    // fields.
    RegisterMenuButton<Play>("Play").Field("endless", &Play::endless).Field("mission", &Play::mission);
    RegisterMenuButton<GameModeButton>("GameModeButton").Field("icons", &GameModeButton::icons);
    ComponentRegistry::Register<MenuCameraListener>("MenuCameraListener")
        .Field("id", &MenuCameraListener::id)
        .Field("enable", &MenuCameraListener::enable);
    // The camera and station fields are registered side by side, and nothing at this point makes
    // one exclude the other.
    RegisterMenuButton<ButtonCameraChanger>("ButtonCameraChanger")
        .Field("camera", &ButtonCameraChanger::camera)
        .Field("station", &ButtonCameraChanger::station);

    RegisterMenuButton<ButtonSwitcher>("ButtonSwitcher").Field("status", &ButtonSwitcher::status);
    // The field name button returns for SoundONOFF and VibrationsOnOf. That does not clash, since
    // each chain adds to the type registered at its own head.
    ComponentRegistry::Register<MusicONOFF>("MusicONOFF").Field("button", &MusicONOFF::button);
    ComponentRegistry::Register<SoundONOFF>("SoundONOFF").Field("button", &SoundONOFF::button);
    ComponentRegistry::Register<MusicInLevel>("MusicInLevel")
        .Field("level", &MusicInLevel::level)
        .Field("audioSource", &MusicInLevel::audioSource);
    ComponentRegistry::Register<SoundBackGround>("SoundBackGround");
    ComponentRegistry::Register<VibrationsOnOf>("VibrationsOnOf").Field("button", &VibrationsOnOf::button);
    RegisterMenuButton<ChangeSpeedUnits>("ChangeSpeedUnits")
        .Field("selfText", &ChangeSpeedUnits::selfText)
        .Field("_velocityText", &ChangeSpeedUnits::_velocityText)
        .Field("_velocityUnitText", &ChangeSpeedUnits::_velocityUnitText)
        .Field("label", &ChangeSpeedUnits::label);
    ComponentRegistry::Register<VelocityUnitText>("VelocityUnitText");
    // This type and the next begin with a small letter and order their words differently
    // (RecordTextUpdate, RecordUpdateText), so copy the names rather than typing them from memory.
    ComponentRegistry::Register<velocityRecordTextUpdate>("velocityRecordTextUpdate");
    ComponentRegistry::Register<scoreRecordUpdateText>("scoreRecordUpdateText");

    // Here stars is the name of a field; further down the same word is registered as the name of a
    // type. The two are independent. The key orgianScale repeats the member's own spelling.
    ComponentRegistry::Register<StarsInMenu>("StarsInMenu")
        .Field("stars", &StarsInMenu::stars)
        .Field("selfEnable", &StarsInMenu::selfEnable)
        .Field("bestResult", &StarsInMenu::bestResult)
        .Field("orgianScale", &StarsInMenu::orgianScale);
    ComponentRegistry::Register<VisibleControler>("VisibleControler")
        .Field("CameraIndex", &VisibleControler::CameraIndex);
    // The switch is ON in capitals here and in Pop, but On in the stars type.
    ComponentRegistry::Register<FadeItem>("FadeItem")
        .Field("ON", &FadeItem::ON)
        .Field("delay", &FadeItem::delay)
        .Field("value", &FadeItem::value);
    ComponentRegistry::Register<ResizeOnEnable>("ResizeOnEnable")
        .Field("type", &ResizeOnEnable::type)
        .Field("rescale", &ResizeOnEnable::rescale)
        .Field("timeDelay", &ResizeOnEnable::timeDelay);
    // Pulse and the later Pulse2 are distinct types with distinct names, so registering one does
    // not cover the other.
    ComponentRegistry::Register<Pulse>("Pulse");
    ComponentRegistry::Register<FloatingText>("FloatingText").Field("speed", &FloatingText::speed);
    ComponentRegistry::Register<Pop>("Pop")
        .Field("speed", &Pop::speed)
        .Field("ON", &Pop::ON)
        .Field("scale", &Pop::scale)
        .Field("delay", &Pop::delay)
        .Field("minSize", &Pop::minSize);
    ComponentRegistry::Register<RotateHp>("RotateHp");
    // BlikStar is a different class from BlinkStarY below, not another spelling of it.
    ComponentRegistry::Register<BlikStar>("BlikStar");
    RegisterMenuButton<TipsList>("TipsList")
        .Field("tips", &TipsList::tips)
        .Field("current", &TipsList::current)
        .Field("aim", &TipsList::aim);
    RegisterMenuButton<NextTip>("NextTip");
    ComponentRegistry::Register<Warnings>("Warnings")
        .Field("lowGasWarning", &Warnings::lowGasWarning)
        .Field("healthWarning", &Warnings::healthWarning);
    // The address of an inherited member has the type of the class that declares it, not of the
    // class named in the expression. The casts on fitWidth and view turn such a pointer into one
    // to a member of OrientedAnchor, so both can be listed along with the rest; the other fields
    // are passed without a cast.
    ComponentRegistry::Register<OrientedAnchor>("OrientedAnchor")
        .Field("fitWidth", static_cast<float OrientedAnchor::*>(&OrientedAnchor::fitWidth))
        .Field("view", static_cast<kv::Handle<kv::Camera> OrientedAnchor::*>(&OrientedAnchor::view))
        .Field("landscapeAnchor", &OrientedAnchor::landscapeAnchor)
        .Field("landscapeOffset", &OrientedAnchor::landscapeOffset)
        .Field("portraitAnchor", &OrientedAnchor::portraitAnchor)
        .Field("portraitOffset", &OrientedAnchor::portraitOffset)
        .Field("hideInPortrait", &OrientedAnchor::hideInPortrait);
    // The turning speed is open to change by name, in degrees per second as the field says.
    ComponentRegistry::Register<Turntable>("Turntable")
        .Field("degreesPerSecond", &Turntable::degreesPerSecond);
    // Only view is listed. The focused button is run-time state that MenuKeyNavigation sets
    // itself, and overlay is set and cleared by the screen that owns it.
    ComponentRegistry::Register<MenuKeyNavigation>("MenuKeyNavigation")
        .Field("view", &MenuKeyNavigation::view);
    // The class name is all small letters, and so is its string.
    ComponentRegistry::Register<stars>("stars")
        .Field("lit", &stars::lit)
        .Field("unlit", &stars::unlit)
        .Field("distance", &stars::distance)
        .Field("stars_objects", &stars::stars_objects)
        .Field("On", &stars::On);
    ComponentRegistry::Register<MakeButtonMesh>("MakeButtonMesh")
        .Field("roundCornerSize", &MakeButtonMesh::roundCornerSize);
    // The field LogoType begins with a capital while the other four do not.
    ComponentRegistry::Register<KorvaneLogoType>("KorvaneLogoType")
        .Field("start", &KorvaneLogoType::start)
        .Field("end", &KorvaneLogoType::end)
        .Field("LogoType", &KorvaneLogoType::LogoType)
        .Field("speed", &KorvaneLogoType::speed)
        .Field("locked", &KorvaneLogoType::locked);
    ComponentRegistry::Register<BlinkStarY>("BlinkStarY");
    ComponentRegistry::Register<Pulse2>("Pulse2");
    ComponentRegistry::Register<FunkyRotate>("FunkyRotate");
    ComponentRegistry::Register<LoadingAnimation>("LoadingAnimation")
        .Field("startPoint", &LoadingAnimation::startPoint)
        .Field("endPoint", &LoadingAnimation::endPoint);
    ComponentRegistry::Register<EnableAllChildrens>("EnableAllChildrens");
    ComponentRegistry::Register<HiddeOtherOnEnable>("HiddeOtherOnEnable")
        .Field("objects", &HiddeOtherOnEnable::objects)
        .Field("objectsToShow", &HiddeOtherOnEnable::objectsToShow);
    // The fields are toShow and hide here, but objectsToShow and objects in HiddeOtherOnEnable
    // above, so wiring for one type does not fit the other.
    ComponentRegistry::Register<ShowAllObjects>("ShowAllObjects")
        .Field("toShow", &ShowAllObjects::toShow)
        .Field("hide", &ShowAllObjects::hide)
        .Field("onEnable", &ShowAllObjects::onEnable);
    RegisterMenuButton<MultipleButton>("MultipleButton").Field("buttons", &MultipleButton::buttons);
    ComponentRegistry::Register<microtext>("microtext");
    // This type and LevelBestText need no fields: they find the text mesh on their own object and
    // read the level from LevelsManager.
    ComponentRegistry::Register<CurrentLevelText>("CurrentLevelText");
    ComponentRegistry::Register<LevelBestText>("LevelBestText");
}

// Hands the same engine to both installers, the scene first and the audio settings second. It
// registers no component types itself; that stays with RegisterMenuComponents, which has to be
// called separately.
void InstallMenuContent(kv::Engine& engine) {
    MainMenuScene::Install(engine);
    AudioSettings::Install(engine);
}
