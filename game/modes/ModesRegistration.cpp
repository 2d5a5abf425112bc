/*
 * Ties the component types of this subsystem to the text names that scene files use, and adds its
 * code-built templates to an engine. RegisterModesComponents describes types and members and
 * creates no component, while InstallModesContent works on the engine it is given. What is listed
 * as a field can be set from data; members that only hold running state are left out.
 */
#include "game/modes/ModesRegistration.h"

#include "engine/core/Registry.h"
#include "game/modes/AchievementsProgressBar.h"
#include "game/modes/AchievementsScreen.h"
#include "game/modes/GamemodeManager.h"
#include "game/modes/LevelLooks.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/LoadLevelAsynchronic.h"
#include "game/modes/SPLASH.h"
#include "game/modes/SplashNew.h"
#include "game/modes/StarsHardness.h"
#include "game/modes/Tutorial.h"

// Every entry pairs a string with a type or a member pointer. Renaming a C++ member without
// changing its entry stops the build, but changing a string still compiles and breaks the scene
// files that use the old name.
void RegisterModesComponents() {
    using kv::ComponentRegistry;
    // The enums are given by name, so reordering the enumerators doesn't alter what a scene file's
    // text means.
    ComponentRegistry::RegisterEnum<Level::LevelType>("LevelType",
                                                      {{"endless", Level::LevelType::endless},
                                                       {"career", Level::LevelType::career},
                                                       {"multiplayer", Level::LevelType::multiplayer}});
    ComponentRegistry::RegisterEnum<Level::ScenarioType>("ScenarioType",
                                                         {{"Normal", Level::ScenarioType::Normal},
                                                          {"PursuitRun", Level::ScenarioType::PursuitRun},
                                                          {"GoldRun", Level::ScenarioType::GoldRun},
                                                          {"EscapeRun", Level::ScenarioType::EscapeRun},
                                                          {"Test", Level::ScenarioType::Test}});
    // Registered without fields: a scene file can name this component but sets nothing on it here.
    ComponentRegistry::Register<LevelsManager>("LevelsManager");
    ComponentRegistry::Register<GamemodeManager>("GamemodeManager")
        .Field("bossActive", &GamemodeManager::bossActive);
    // A scene's orgianScale lasts only until SetUp, which replaces it with RestingScale. The
    // animation state, lastStar and resizeWosStopped, is not a field, because it belongs to a run
    // in progress.
    ComponentRegistry::Register<StarsHardness>("StarsHardness")
        .Field("stars", &StarsHardness::stars)
        .Field("text", &StarsHardness::text)
        .Field("prefix", &StarsHardness::prefix)
        .Field("orgianScale", &StarsHardness::orgianScale)
        .Field("attachToInterface", &StarsHardness::attachToInterface)
        .Field("interfaceAnchor", &StarsHardness::interfaceAnchor)
        .Field("interfaceOffset", &StarsHardness::interfaceOffset);
    ComponentRegistry::Register<LevelAtmosphere>("LevelAtmosphere")
        .Field("skyColor", &LevelAtmosphere::skyColor)
        .Field("zenithColor", &LevelAtmosphere::zenithColor)
        .Field("horizonColor", &LevelAtmosphere::horizonColor)
        .Field("fogStart", &LevelAtmosphere::fogStart)
        .Field("fogEnd", &LevelAtmosphere::fogEnd)
        .Field("lightGlow", &LevelAtmosphere::lightGlow);
    // loadOp is left out because it exists only while a load is running.
    ComponentRegistry::Register<LoadLevelAsynchronic>("LoadLevelAsynchronic")
        .Field("bar", &LoadLevelAsynchronic::bar)
        .Field("barLength", &LoadLevelAsynchronic::barLength)
        .Field("label", &LoadLevelAsynchronic::label);
    // The clock and the load operation are not fields: Start sets the clock to 0 and StartSync
    // creates the operation.
    ComponentRegistry::Register<SPLASH>("SPLASH")
        .Field("first_text", &SPLASH::first_text)
        .Field("second_text", &SPLASH::second_text)
        .Field("loading_text", &SPLASH::loading_text)
        .Field("light", &SPLASH::light)
        .Field("lightTarget", &SPLASH::lightTarget)
        .Field("phaseSeconds", &SPLASH::phaseSeconds)
        .Field("nextScene", &SPLASH::nextScene);
    // Two of these names differ only in case: "bar" is the whole progress bar that gets shown,
    // "Bar" the fill inside it that gets scaled. Swapping them would stretch the wrong object.
    ComponentRegistry::Register<SplashNew>("SplashNew")
        .Field("bar", &SplashNew::bar)
        .Field("Bar", &SplashNew::Bar)
        .Field("TTPbutton", &SplashNew::TTPbutton)
        .Field("TTP", &SplashNew::TTP)
        .Field("nextScene", &SplashNew::nextScene);
    ComponentRegistry::Register<SplashNewButton>("SplashNewButton").Field("splash", &SplashNewButton::splash);
    ComponentRegistry::Register<Tutorial>("Tutorial")
        .Field("tutorialObjects", &Tutorial::tutorialObjects)
        .Field("caption", &Tutorial::caption)
        .Field("hint", &Tutorial::hint)
        .Field("stepObjects", &Tutorial::stepObjects)
        .Field("stepTimeout", &Tutorial::stepTimeout);
    ComponentRegistry::Register<AchievementsProgressBar>("AchievementsProgressBar")
        .Field("type", &AchievementsProgressBar::type)
        .Field("progressBar", &AchievementsProgressBar::progressBar);
    ComponentRegistry::Register<AchievementsScreen>("AchievementsScreen")
        .Field("content", &AchievementsScreen::content)
        .Field("rows", &AchievementsScreen::rows)
        .Field("bars", &AchievementsScreen::bars);
    ComponentRegistry::Register<AchievementsScreenButton>("AchievementsScreenButton")
        .Field("open", &AchievementsScreenButton::open);
}

// The star display's call adds a builder under a name; its objects are made when that builder
// runs, not here.
void InstallModesContent(kv::Engine& engine) {
    BuildStarsDisplayTemplate(engine);
    BuildLevelLookTemplates(engine);
    BuildAchievementsScreenTemplate(engine);
}
