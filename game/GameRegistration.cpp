#include "game/GameRegistration.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/MobRegistration.h"
#include "game/modes/ModesRegistration.h"
#include "game/pickups/PickupRegistration.h"
#include "game/player/InputRegistration.h"
#include "game/player/Parametrs.h"
#include "game/profile/ResourcesManager.h"
#include "game/shop/ShopRegistration.h"
#include "game/services/ServicesRegistration.h"
#include "game/ui/UiRegistration.h"
#include "game/util/Priority.h"
#include "game/util/RandomList.h"
#include "game/world/WorldPropsRegistration.h"
#include "game/world/WorldRegistration.h"

// Each subsystem adds its registration call here, one line each.
void RegisterGameComponents() {
    kv::RegisterPhysicsComponents();
    kv::RegisterRenderComponents();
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

void InstallGameContent(kv::Engine& engine) {
    SetupCollisionLayers();
    InstallTrafficTemplates(engine);
    InstallCareerTemplates(engine);
    InstallUiContent(engine);
    InstallModesContent(engine);
    InstallWorldContent(engine);
    InstallPickupTemplates(engine);
    InstallWorldPropsContent(engine);
}
