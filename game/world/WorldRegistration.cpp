#include "game/world/WorldRegistration.h"

#include "engine/core/Registry.h"
#include "game/camera/CameraFX.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/camera/ShakeMe.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarTemplates.h"
#include "game/pickups/ChestType.h"
#include "game/player/CarCenterOfMass.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/player/RotateWheels.h"
#include "game/player/Smoke.h"
#include "game/player/TankGas.h"
#include "game/player/WheelPhysics.h"
#include "game/player/spring.h"
#include "game/world/PartLevel_ObstacleGeneration.h"
#include "game/world/PartParametrs.h"
#include "game/world/RoadTemplates.h"
#include "game/world/WorldManager.h"

using kv::ComponentRegistry;

void RegisterWorldComponents() {
    ComponentRegistry::RegisterEnum<ChestType>("ChestType", {{"explosive", ChestType::explosive},
                                                             {"health", ChestType::health},
                                                             {"boost", ChestType::boost},
                                                             {"damage", ChestType::damage},
                                                             {"gold", ChestType::gold},
                                                             {"damage_air", ChestType::damage_air},
                                                             {"damage_crane", ChestType::damage_crane},
                                                             {"MB", ChestType::MB},
                                                             {"drum", ChestType::drum}});
    ComponentRegistry::RegisterStruct<PrefabPrototype>("PrefabPrototype")
        .Field("Prefab", &PrefabPrototype::Prefab);
    ComponentRegistry::RegisterStruct<PrefabList>("PrefabList")
        .Field("nazwa", &PrefabList::nazwa)
        .Field("lista", &PrefabList::lista);
    ComponentRegistry::RegisterStruct<listOfPrefabList>("listOfPrefabList")
        .Field("nazwa", &listOfPrefabList::nazwa)
        .Field("index", &listOfPrefabList::index);
    ComponentRegistry::Register<WorldManager>("WorldManager")
        .Field("PrefabLists", &WorldManager::PrefabLists)
        .Field("listaList", &WorldManager::listaList)
        .Field("GenerationDepth", &WorldManager::GenerationDepth, 1, 200)  // segments built ahead
        .Field("sunset", &WorldManager::sunset)
        .Field("_currentList", &WorldManager::_currentList)
        .Field("_currentIndex", &WorldManager::_currentIndex);
    ComponentRegistry::Register<PartParametrs>("PartParametrs")
        .Field("obstaclesGenerationNodes", &PartParametrs::obstaclesGenerationNodes);
    ComponentRegistry::Register<PartLevel_ObstacleGeneration>("PartLevel_ObstacleGeneration")
        .Field("type", &PartLevel_ObstacleGeneration::type)
        .Field("thisChest", &PartLevel_ObstacleGeneration::thisChest);
}

void RegisterPlayerComponents() {
    ComponentRegistry::Register<CarMovement>("CarMovement")
        .Field("massCenterOffset", &CarMovement::massCenterOffset)
        .Field("verticalMassCenterOffset", &CarMovement::verticalMassCenterOffset)
        .Field("frontDamping", &CarMovement::frontDamping)
        .Field("rearDamping", &CarMovement::rearDamping)
        .Field("frontSmooth", &CarMovement::frontSmooth)
        .Field("rearSmooth", &CarMovement::rearSmooth)
        .Field("flightStabilization", &CarMovement::flightStabilization)
        .Field("turboDuration", &CarMovement::turboDuration)
        .Field("turboBurning", &CarMovement::turboBurning)
        .Field("turboStrength", &CarMovement::turboStrength)
        .Field("speed", &CarMovement::speed);
    ComponentRegistry::Register<WheelPhysics>("WheelPhysics")
        .Field("maxSuspensionDistance", &WheelPhysics::maxSuspensionDistance)
        .Field("springStrength", &WheelPhysics::springStrength)
        .Field("damping", &WheelPhysics::damping)
        .Field("maxForce", &WheelPhysics::maxForce)
        .Field("wheelRadius", &WheelPhysics::wheelRadius);
    ComponentRegistry::Register<CarCenterOfMass>("CarCenterOfMass")
        .Field("points", &CarCenterOfMass::points)
        .Field("centerOffset", &CarCenterOfMass::centerOffset);
    ComponentRegistry::Register<RotateWheels>("RotateWheels");
    ComponentRegistry::Register<spring>("spring").Field("atach", &spring::atach);
    ComponentRegistry::Register<PlayerManager>("PlayerManager")
        .Field("carPrefab", &PlayerManager::carPrefab)
        .Field("allerter", &PlayerManager::allerter)
        .Field("carDummyPrefab", &PlayerManager::carDummyPrefab)
        .Field("Speed", &PlayerManager::Speed);
    ComponentRegistry::Register<TankGas>("TankGas")
        .Field("Free", &TankGas::Free)
        .Field("ForCash", &TankGas::ForCash);
    ComponentRegistry::Register<Smoke>("Smoke").Field("smoke", &Smoke::smoke);
}

void RegisterCameraComponents() {
    ComponentRegistry::Register<GameplayCameraManager>("GameplayCameraManager")
        .Field("planeOffset", &GameplayCameraManager::planeOffset)
        .Field("chopperOffset", &GameplayCameraManager::chopperOffset)
        .Field("startOffset", &GameplayCameraManager::startOffset)
        .Field("normalOffset", &GameplayCameraManager::normalOffset)
        .Field("pursuitStartOffset", &GameplayCameraManager::pursuitStartOffset)
        .Field("pursuitOffset", &GameplayCameraManager::pursuitOffset)
        .Field("damping", &GameplayCameraManager::damping)
        .Field("cameraCentering", &GameplayCameraManager::cameraCentering)
        .Field("fov", &GameplayCameraManager::fov)
        .Field("turboFovChange", &GameplayCameraManager::turboFovChange);
    ComponentRegistry::Register<CameraFX>("CameraFX")
        .Field("damageScreen", &CameraFX::damageScreen)
        .Field("wind", &CameraFX::wind);
    ComponentRegistry::Register<ShakeMe>("ShakeMe");
}

void RegisterGarageComponents() {
    ComponentRegistry::Register<CarPrefabsContainer>("CarPrefabsContainer")
        .Field("CarPrefabs", &CarPrefabsContainer::CarPrefabs);
    ComponentRegistry::Register<AttachSpoiler>("AttachSpoiler");
    ComponentRegistry::Register<AttachNeon>("AttachNeon");
}

void InstallWorldContent(kv::Engine& engine) {
    InstallRoadTemplates(engine);
    InstallCarTemplates(engine);
}
