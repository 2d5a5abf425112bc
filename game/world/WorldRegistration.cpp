/*
 * Describes the road world, player, camera and garage types to the component registry, one
 * function per area, and installs the road and car templates into an engine. The four Register
 * functions take no arguments and do not call each other; what they share is the static
 * ComponentRegistry they write to. Inside each, a type's description is a chain of Field calls
 * that tie a text name to a member pointer. Garage classes that inherit their members pass those
 * pointers through AsDerived first, so that each is typed for the class being described.
 */
#include "game/world/WorldRegistration.h"

#include "engine/core/Registry.h"
#include "game/camera/CameraFX.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/camera/ShakeMe.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/Buy.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/garage/CarTemplates.h"
#include "game/garage/GarageButtons.h"
#include "game/garage/GarageStation.h"
#include "game/garage/MainMenu_CarControler.h"
#include "game/garage/itemsParamters.h"
#include "game/pickups/ChestType.h"
#include "game/pickups/LicensePlate.h"
#include "game/pickups/NewLicensePlatesArray.h"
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

// The enum and the plain structs come first and the components after them. The structs go through
// RegisterStruct rather than Register because they are data held inside components, not components
// themselves.
void RegisterWorldComponents() {
    // Chest types are named by text here, so the numeric order of the enumerators plays no part in
    // this table. The match is per full name: "damage", "damage_air" and "damage_crane" are three
    // separate entries, and shortening one would select another type.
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
    // The field name "nazwa" appears both here and in listOfPrefabList. The two do not clash,
    // since each Field call belongs to the type its chain started with.
    ComponentRegistry::RegisterStruct<PrefabList>("PrefabList")
        .Field("nazwa", &PrefabList::nazwa)
        .Field("lista", &PrefabList::lista);
    ComponentRegistry::RegisterStruct<listOfPrefabList>("listOfPrefabList")
        .Field("nazwa", &listOfPrefabList::nazwa)
        .Field("index", &listOfPrefabList::index);
    // GenerationDepth is the one field in this file registered with two extra arguments, 1 and
    // 200. The strings "_currentList" and "_currentIndex" keep the leading underscore of the
    // members, so data has to spell it too.
    ComponentRegistry::Register<WorldManager>("WorldManager")
        .Field("PrefabLists", &WorldManager::PrefabLists)
        .Field("listaList", &WorldManager::listaList)
        .Field("GenerationDepth", &WorldManager::GenerationDepth, 1, 200)  // segments built ahead
        .Field("sunset", &WorldManager::sunset)
        .Field("_currentList", &WorldManager::_currentList)
        .Field("_currentIndex", &WorldManager::_currentIndex);
    ComponentRegistry::Register<PartParametrs>("PartParametrs")
        .Field("obstaclesGenerationNodes", &PartParametrs::obstaclesGenerationNodes);
    // Both members describe a single generation node: its type, and the chest it refers to, are
    // registered separately and can be set independently.
    ComponentRegistry::Register<PartLevel_ObstacleGeneration>("PartLevel_ObstacleGeneration")
        .Field("type", &PartLevel_ObstacleGeneration::type)
        .Field("thisChest", &PartLevel_ObstacleGeneration::thisChest);
}

// Covers the car's driving, suspension and wheels together with the managers around it. Adding a
// tunable member to one of these classes takes a matching Field line here before data can set it
// by name.
void RegisterPlayerComponents() {
    // Damping and smoothing are listed once for the front and once for the rear, so the two ends
    // of the car are tuned separately. A change meant for the whole car has to be made to both
    // fields of a pair.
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
    // The field called "damping" here has nothing to do with frontDamping and rearDamping of
    // CarMovement, nor with the "damping" of the gameplay camera; each is a member of its own
    // class.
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
    // The class name starts with a lower-case letter and its field is spelled "atach". Both
    // strings follow the code exactly and have to stay in step with it.
    ComponentRegistry::Register<spring>("spring").Field("atach", &spring::atach);
    // "Speed" with a capital belongs to PlayerManager, while CarMovement registers "speed" in
    // lower case. They are two members of two classes, so setting one does not set the other.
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
    // Each camera offset is a field of its own, with separate ones for the start and for the
    // pursuit start, so altering normalOffset leaves the others as they were. The turbo change to
    // the field of view is likewise kept apart from the base fov.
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

namespace {
// A base class's field as a field of the derived class the registry describes.
template <class D, class B, class M>
M D::*AsDerived(M B::*m) {
    // D is given by the caller; B and M are deduced from the argument. The cast is needed because
    // an expression such as &CarButtonNext::name takes the type of the class that declares the
    // member, which is the base when the member is inherited. The conversion is checked while
    // compiling and is rejected if B is not an unambiguous, accessible, non-virtual base of D.
    return static_cast<M D::*>(m);
}
}  // namespace

// The order runs from the parts fitted to a car, through prices and purchases, to the buttons that
// browse and leave the selectors. The button classes at the end share inherited members, which is
// where AsDerived comes in.
void RegisterGarageComponents() {
    ComponentRegistry::Register<CarPrefabsContainer>("CarPrefabsContainer")
        .Field("CarPrefabs", &CarPrefabsContainer::CarPrefabs);
    // The plural fields and the singular ones differ by one letter: rearSpoilers and rearSpoiler
    // are separate members, as are frontSpoilers and frontSpoiler. Mixing up the strings would
    // bind data to the wrong one.
    ComponentRegistry::Register<AttachSpoiler>("AttachSpoiler")
        .Field("rearSpoilers", &AttachSpoiler::rearSpoilers)
        .Field("frontSpoilers", &AttachSpoiler::frontSpoilers)
        .Field("rearSpoiler", &AttachSpoiler::rearSpoiler)
        .Field("frontSpoiler", &AttachSpoiler::frontSpoiler);
    ComponentRegistry::Register<AttachNeon>("AttachNeon")
        .Field("neon", &AttachNeon::neon)
        .Field("objectsToPaint", &AttachNeon::objectsToPaint)
        .Field("neonY", &AttachNeon::neonY)
        .Field("materialId", &AttachNeon::materialId);
    // The scale names differ in case as well as prefix: "frontWheelScale" starts in lower case and
    // "WheelScale" with a capital.
    ComponentRegistry::Register<AttachWheels>("AttachWheels")
        .Field("wheelAnchors", &AttachWheels::wheelAnchors)
        .Field("wheelSet", &AttachWheels::wheelSet)
        .Field("frontWheelScale", &AttachWheels::frontWheelScale)
        .Field("WheelScale", &AttachWheels::WheelScale);
    // The objects to paint are split into four fields by surface, with the window apart from them,
    // so a part added to a car has to be listed under the right one. materialId is also a field
    // name of AttachNeon, but a different member.
    ComponentRegistry::Register<CarPaintChange>("CarPaintChange")
        .Field("objectsToPaint_main", &CarPaintChange::objectsToPaint_main)
        .Field("objectsToPaint_spoilers", &CarPaintChange::objectsToPaint_spoilers)
        .Field("objectsToPaint_chrom", &CarPaintChange::objectsToPaint_chrom)
        .Field("objectsToPaint_carbon", &CarPaintChange::objectsToPaint_carbon)
        .Field("window", &CarPaintChange::window)
        .Field("materialId", &CarPaintChange::materialId);
    // "possesion" is spelled as in the class. The name here is lower case, while CarStats below
    // registers "Name" with a capital.
    ComponentRegistry::Register<itemsParamters>("itemsParamters")
        .Field("name", &itemsParamters::name)
        .Field("price", &itemsParamters::price)
        .Field("possesion", &itemsParamters::possesion);
    ComponentRegistry::Register<MainMenu_CarControler>("MainMenu_CarControler");
    ComponentRegistry::Register<CarStats>("CarStats")
        .Field("Name", &CarStats::Name)
        .Field("Agility", &CarStats::Agility)
        .Field("DamageResistance", &CarStats::DamageResistance)
        .Field("Handling", &CarStats::Handling);
    ComponentRegistry::Register<Buy>("Buy")
        .Field("panel", &Buy::panel)
        .Field("tooExpensive", &Buy::tooExpensive)
        .Field("acceptation", &Buy::acceptation)
        .Field("priceEX_textmesh", &Buy::priceEX_textmesh)
        .Field("priceACC_textmesh", &Buy::priceACC_textmesh)
        .Field("price", &Buy::price);
    ComponentRegistry::Register<NewLicensePlatesArray>("NewLicensePlatesArray")
        .Field("NewLicensePlate", &NewLicensePlatesArray::NewLicensePlate);
    ComponentRegistry::Register<LicensePlate>("LicensePlate")
        .Field("licensePlates", &LicensePlate::licensePlates);
    ComponentRegistry::Register<GarageStation>("GarageStation")
        .Field("hide", &GarageStation::hide)
        .Field("open", &GarageStation::open)
        .Field("showPlates", &GarageStation::showPlates);
    // Used by the browsing buttons that register a selectorTypeButton, to tell a step back from a
    // step forward. Both enumerators are paired with text, so a button's direction can be written
    // by name.
    ComponentRegistry::RegisterEnum<SelectorTypeButton>(
        "SelectorTypeButton",
        {{"PREVIOUS_LOOP", SelectorTypeButton::PREVIOUS_LOOP}, {"NEXT_LOOP", SelectorTypeButton::NEXT_LOOP}});
    // The first two members are inherited and pass through AsDerived with CarButtonNext given
    // explicitly; selectorTypeButton belongs to the class itself and needs no conversion. The
    // paint, rims and neon buttons below follow the same pattern, and each must name its own class
    // in AsDerived, because the result is a pointer into that class.
    ComponentRegistry::Register<CarButtonNext>("CarButtonNext")
        .Field("buyPanel", AsDerived<CarButtonNext>(&CarButtonNext::buyPanel))
        .Field("name", AsDerived<CarButtonNext>(&CarButtonNext::name))
        .Field("selectorTypeButton", &CarButtonNext::selectorTypeButton);
    ComponentRegistry::Register<CarPaintButtonNext>("CarPaintButtonNext")
        .Field("buyPanel", AsDerived<CarPaintButtonNext>(&CarPaintButtonNext::buyPanel))
        .Field("name", AsDerived<CarPaintButtonNext>(&CarPaintButtonNext::name))
        .Field("selectorTypeButton", &CarPaintButtonNext::selectorTypeButton);
    ComponentRegistry::Register<CarRimsButtonNext>("CarRimsButtonNext")
        .Field("buyPanel", AsDerived<CarRimsButtonNext>(&CarRimsButtonNext::buyPanel))
        .Field("name", AsDerived<CarRimsButtonNext>(&CarRimsButtonNext::name))
        .Field("selectorTypeButton", &CarRimsButtonNext::selectorTypeButton);
    ComponentRegistry::Register<NeonButtonNext>("NeonButtonNext")
        .Field("buyPanel", AsDerived<NeonButtonNext>(&NeonButtonNext::buyPanel))
        .Field("name", AsDerived<NeonButtonNext>(&NeonButtonNext::name))
        .Field("selectorTypeButton", &NeonButtonNext::selectorTypeButton);
    // Unlike the other browsing buttons, this one registers "rear" in place of selectorTypeButton.
    ComponentRegistry::Register<CarSpoilerButtonNext>("CarSpoilerButtonNext")
        .Field("buyPanel", AsDerived<CarSpoilerButtonNext>(&CarSpoilerButtonNext::buyPanel))
        .Field("name", AsDerived<CarSpoilerButtonNext>(&CarSpoilerButtonNext::name))
        .Field("rear", &CarSpoilerButtonNext::rear);
    ComponentRegistry::Register<CarPrev>("CarPrev");
    // OtherMenu and Parent are passed as they are here, whereas the LastValid classes below
    // convert members of the same names.
    ComponentRegistry::Register<GoToSelector>("GoToSelector")
        .Field("OtherMenu", &GoToSelector::OtherMenu)
        .Field("Parent", &GoToSelector::Parent)
        .Field("timeCompress", &GoToSelector::timeCompress)
        .Field("SWRVE_name", &GoToSelector::SWRVE_name);
    // All three members go through AsDerived, so none of them is treated as declared by
    // LastValidCar itself. The other LastValid classes repeat these three lines with their own
    // class name; a field shared by all has to be added to each chain.
    ComponentRegistry::Register<LastValidCar>("LastValidCar")
        .Field("OtherMenu", AsDerived<LastValidCar>(&LastValidCar::OtherMenu))
        .Field("Parent", AsDerived<LastValidCar>(&LastValidCar::Parent))
        .Field("buyPanel", AsDerived<LastValidCar>(&LastValidCar::buyPanel));
    ComponentRegistry::Register<LastValidCarpaint>("LastValidCarpaint")
        .Field("OtherMenu", AsDerived<LastValidCarpaint>(&LastValidCarpaint::OtherMenu))
        .Field("Parent", AsDerived<LastValidCarpaint>(&LastValidCarpaint::Parent))
        .Field("buyPanel", AsDerived<LastValidCarpaint>(&LastValidCarpaint::buyPanel));
    ComponentRegistry::Register<LastValidRims>("LastValidRims")
        .Field("OtherMenu", AsDerived<LastValidRims>(&LastValidRims::OtherMenu))
        .Field("Parent", AsDerived<LastValidRims>(&LastValidRims::Parent))
        .Field("buyPanel", AsDerived<LastValidRims>(&LastValidRims::buyPanel));
    ComponentRegistry::Register<LastValidNeon>("LastValidNeon")
        .Field("OtherMenu", AsDerived<LastValidNeon>(&LastValidNeon::OtherMenu))
        .Field("Parent", AsDerived<LastValidNeon>(&LastValidNeon::Parent))
        .Field("buyPanel", AsDerived<LastValidNeon>(&LastValidNeon::buyPanel));
    // Adds "rear" to the shared three. It is passed without a conversion because it is the class's
    // own member, just as in CarSpoilerButtonNext.
    ComponentRegistry::Register<LastValidSpoiler>("LastValidSpoiler")
        .Field("OtherMenu", AsDerived<LastValidSpoiler>(&LastValidSpoiler::OtherMenu))
        .Field("Parent", AsDerived<LastValidSpoiler>(&LastValidSpoiler::Parent))
        .Field("buyPanel", AsDerived<LastValidSpoiler>(&LastValidSpoiler::buyPanel))
        .Field("rear", &LastValidSpoiler::rear);
    ComponentRegistry::Register<BuyButton>("BuyButton").Field("Parent", &BuyButton::Parent);
}

// Hands the same engine to both installers, roads first and cars second. Component registration is
// not done here, so a caller that needs the types described has to call the Register functions as
// well.
void InstallWorldContent(kv::Engine& engine) {
    InstallRoadTemplates(engine);
    InstallCarTemplates(engine);
}
