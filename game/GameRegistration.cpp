/*
 * Gathers the start-up wiring of the game in two steps. The first registers component types by
 * calling each subsystem's registration function, plus a few types registered directly by name.
 * The second fills the menu's station cards, sets up collision layers and then hands the engine to
 * the subsystems that install templates and content. Registration needs no engine, so it can run
 * before one exists.
 */
#include "game/GameRegistration.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/MobRegistration.h"
#include "game/modes/AchievementsScreen.h"
#include "game/modes/ModesRegistration.h"
#include "game/pickups/PickupRegistration.h"
#include "game/player/InputRegistration.h"
#include "game/player/Parametrs.h"
#include "game/profile/ResourcesManager.h"
#include "game/services/ServicesRegistration.h"
#include "game/shop/ShopRegistration.h"
#include "game/ui/MainMenuScene.h"
#include "game/ui/MainMenuScene.inl"
#include "game/ui/MenuStations.h"
#include "game/ui/UiRegistration.h"
#include "game/util/Priority.h"
#include "game/util/RandomList.h"
#include "game/world/WorldPropsRegistration.h"
#include "game/world/WorldRegistration.h"

// Each subsystem adds its registration call here, one line each.
void RegisterGameComponents() {
    kv::RegisterPhysicsComponents();
    kv::RegisterRenderComponents();
    // The string is the name the type is registered under, and it is independent of the C++ name:
    // renaming the class alone leaves it unchanged, while editing the string changes what scene
    // and template files must say.
    kv::ComponentRegistry::Register<RandomList>("RandomList");
    kv::ComponentRegistry::Register<Priority>("Priority");
    Parametrs::Register();
    kv::ComponentRegistry::Register<ResourcesManager>("ResourcesManager");
    RegisterMobComponents();
    RegisterInputComponents();
    RegisterCollisionComponents();
    RegisterUiComponents();
    RegisterServicesComponents();
    RegisterModesComponents();
    RegisterWorldComponents();
    RegisterPlayerComponents();
    RegisterCameraComponents();
    RegisterGarageComponents();
    RegisterShopComponents();
    RegisterPickupComponents();
    RegisterWorldPropsComponents();
}

namespace {
// The garage, the shop and the abilities store draw their own screens over the menu when opened;
// their station cards say how to open them, and the trophies card opens the achievements list.
void FillMenuStations() {
    using MainMenuScene::Kit;
    // Builds a filler that puts one line of text on a card. The closure keeps only the pointer, so
    // the text must outlive it; the string literals passed below do.
    auto hint = [](const char* text) {
        return [text](Kit& kit, kv::SceneObject* content) {
            kit.Text(content, "Hint", text, {0, 0.6f, -0.05f}, 0.3f, {0.85f, 0.9f, 1, 1});
        };
    };
    MainMenuScene::SetStationFiller(MenuStations::Garage,
                                    hint("G opens the garage: cars, paint, parts, plates"));
    MainMenuScene::SetStationFiller(MenuStations::Stores, hint("The shop: gold, packs, power-ups (S)"));
    MainMenuScene::SetStationFiller(MenuStations::Abilities, hint("The abilities store (A)"));
    // This card gets a button instead of a hint. What the button does comes from the component
    // type given as the template argument, so no callback is passed.
    MainMenuScene::SetStationFiller(MenuStations::Achievements, [](Kit& kit, kv::SceneObject* content) {
        kit.Button<AchievementsScreenButton>(content, "ShowAchievements", "SHOW ALL", {0, -0.4f, 0},
                                             {3.2f, 0.9f}, {0.95f, 0.7f, 0.15f, 1});
    });
}
}  // namespace

// The first two calls take no engine and the rest install into the one given, which is why a new
// engine needs this call again.
void InstallGameContent(kv::Engine& engine) {
    FillMenuStations();
    SetupCollisionLayers();
    InstallTrafficTemplates(engine);
    InstallCareerTemplates(engine);
    InstallUiContent(engine);
    InstallModesContent(engine);
    InstallWorldContent(engine);
    InstallPickupTemplates(engine);
    InstallWorldPropsContent(engine);
}
