#include "game/modes/ModesRegistration.h"

#include "engine/core/Registry.h"
#include "game/modes/GamemodeManager.h"
#include "game/modes/LevelLooks.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/LoadLevelAsynchronic.h"
#include "game/modes/StarsHardness.h"

void RegisterModesComponents() {
    using kv::ComponentRegistry;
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
    ComponentRegistry::Register<LevelsManager>("LevelsManager");
    ComponentRegistry::Register<GamemodeManager>("GamemodeManager")
        .Field("bossActive", &GamemodeManager::bossActive);
    ComponentRegistry::Register<StarsHardness>("StarsHardness")
        .Field("stars", &StarsHardness::stars)
        .Field("text", &StarsHardness::text)
        .Field("prefix", &StarsHardness::prefix)
        .Field("orgianScale", &StarsHardness::orgianScale)
        .Field("attachToInterface", &StarsHardness::attachToInterface)
        .Field("interfaceAnchor", &StarsHardness::interfaceAnchor)
        .Field("interfaceOffset", &StarsHardness::interfaceOffset);
    ComponentRegistry::Register<LevelAtmosphere>("LevelAtmosphere")
        .Field("skyColor", &LevelAtmosphere::skyColor);
    ComponentRegistry::Register<LoadLevelAsynchronic>("LoadLevelAsynchronic")
        .Field("bar", &LoadLevelAsynchronic::bar)
        .Field("barLength", &LoadLevelAsynchronic::barLength)
        .Field("label", &LoadLevelAsynchronic::label);
}

void InstallModesContent(kv::Engine& engine) {
    BuildStarsDisplayTemplate(engine);
    BuildLevelLookTemplates(engine);
}
