/*
 * Tells the component registry which enums, structs and components the mob code offers, and under
 * which text keys their fields can be set. The work is a single pass of registration calls: enums
 * come first, then the record structs that MobManager holds in vectors, then the components
 * themselves. The keys are separate from the C++ names, so a member can be renamed freely as long
 * as its string stays, while a changed string no longer matches data written with the old one.
 */
#include "game/mobs/MobRegistration.h"

#include "engine/core/Registry.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplotionManager.h"
#include "game/mobs/GoldRunTruck.h"
#include "game/mobs/Missile.h"
#include "game/mobs/MobManager.h"
#include "game/mobs/PlaneMovement.h"
#include "game/mobs/PoliceLights.h"
#include "game/mobs/PoliceMovement.h"
#include "game/mobs/Target.h"
#include "game/mobs/TatianaMovement.h"
#include "game/mobs/ThiefTruckMovement.h"
#include "game/player/Sensor.h"
#include "game/world/MoveItForward.h"
#include "game/world/MoveWithPlayer.h"

void RegisterMobComponents() {
    using kv::ComponentRegistry;
    // A mode added here also needs a name in GenerationModeName and, if it is to spawn anything, a
    // case in MobManager::Update, whose default branch spawns nothing.
    ComponentRegistry::RegisterEnum<GenerationMode>(
        "GenerationMode", {{"DroppingTrucks", GenerationMode::DroppingTrucks},
                           {"NormalTrucks", GenerationMode::NormalTrucks},
                           {"NormalTrucksFreeLane", GenerationMode::NormalTrucksFreeLane},
                           {"BossTruck", GenerationMode::BossTruck},
                           {"GoldTruck", GenerationMode::GoldTruck},
                           {"Plane", GenerationMode::Plane},
                           {"Nothing", GenerationMode::Nothing},
                           {"Crates", GenerationMode::Crates},
                           {"Chopper", GenerationMode::Chopper},
                           {"PolicePatrol", GenerationMode::PolicePatrol},
                           {"Pursuit", GenerationMode::Pursuit},
                           {"ThiefTruck", GenerationMode::ThiefTruck},
                           {"GoldRun", GenerationMode::GoldRun}});
    using PS = PoliceMovement::PoliceState;
    // The enum is nested in PoliceMovement, but its key is the bare name without the class.
    ComponentRegistry::RegisterEnum<PS>("PoliceState", {{"NONE", PS::NONE},
                                                        {"CHASE", PS::CHASE},
                                                        {"ALIGN", PS::ALIGN},
                                                        {"OVERTAKE", PS::OVERTAKE},
                                                        {"BE_OVERTAKEN", PS::BE_OVERTAKEN},
                                                        {"PURSUIT", PS::PURSUIT}});
    using LA = PoliceMovement::LevelsOfAggression;
    ComponentRegistry::RegisterEnum<LA>(
        "LevelsOfAggression",
        {{"PEACEFUL", LA::PEACEFUL}, {"EASY", LA::EASY}, {"MEDIUM", LA::MEDIUM}, {"HARD", LA::HARD}});

    // FillPool copies anchorZOffset into each pooled truck, and trailerAtached decides whether the
    // copies land in the semi pool or the plain one. An entry that leaves the flag out keeps false
    // and is treated as a plain truck.
    ComponentRegistry::RegisterStruct<Truck>("Truck")
        .Field("truckPrefab", &Truck::truckPrefab)
        .Field("anchorZOffset", &Truck::anchorZOffset)
        .Field("trailerAtached", &Truck::trailerAtached);
    // The flag splits trailers into two pools, and AddTruck draws on the dropping one only when it
    // is asked for a dropping load.
    ComponentRegistry::RegisterStruct<Trailer>("Trailer")
        .Field("trailerPrefab", &Trailer::trailerPrefab)
        .Field("dropping", &Trailer::dropping);
    ComponentRegistry::RegisterStruct<Police>("Police").Field("policePrefab", &Police::policePrefab);
    ComponentRegistry::RegisterStruct<Plane>("Plane").Field("planePrefab", &Plane::planePrefab);

    // Each field listed here is also in MobManager's copy constructor, and a new one belongs in
    // both. The north factor and the gap multiplier are left out because ChangeMode and Update
    // overwrite them during play.
    ComponentRegistry::Register<MobManager>("MobManager")
        .Field("trucks", &MobManager::trucks)
        .Field("trailers", &MobManager::trailers)
        .Field("planes", &MobManager::planes)
        .Field("policeCars", &MobManager::policeCars)
        .Field("chopperPrefab", &MobManager::chopperPrefab)
        .Field("pursuitPolicePrefab", &MobManager::pursuitPolicePrefab)
        .Field("thiefTruckPrefab", &MobManager::thiefTruckPrefab)
        .Field("TatianaPrefab", &MobManager::TatianaPrefab)
        .Field("GoldRunTruck", &MobManager::GoldRunTruck)
        .Field("spawnOffset", &MobManager::spawnOffset)
        .Field("despawnOffset", &MobManager::despawnOffset)
        .Field("spawnChestOffset", &MobManager::spawnChestOffset)
        .Field("offsetBetweenSpawns", &MobManager::offsetBetweenSpawns)
        .Field("southVelocityMultipler", &MobManager::southVelocityMultipler)
        .Field("slowLaneMultipler", &MobManager::slowLaneMultipler)
        .Field("PursuitTimer", &MobManager::PursuitTimer);

    // For vehicles in the traffic registry the starting speed hardly matters, since SpeedPass
    // calls setVelocity on their movers in each Update.
    ComponentRegistry::Register<MoveItForward>("MoveItForward")
        .Field("velocity", &MoveItForward::_velocity)
        .Field("freezeVelocity", &MoveItForward::freezeVelocity);
    ComponentRegistry::Register<MoveWithPlayer>("MoveWithPlayer");

    // The lane fields live in the shared base; the registry wants them as members of the class.
    using PM = PoliceMovement;
    // For an inherited member, &PM::currentTrack has the type of a pointer into the base class,
    // and template deduction does not convert it. The casts name PoliceMovement as the class
    // explicitly. The lane set on a template does not outlast a patrol spawn, because AddPolice
    // writes currentTrack itself.
    ComponentRegistry::Register<PoliceMovement>("PoliceMovement")
        .Field("sensorMain", &PM::sensorMain)
        .Field("sensorLeft", &PM::sensorLeft)
        .Field("sensorRight", &PM::sensorRight)
        .Field("currentTrack", static_cast<int PM::*>(&PM::currentTrack))
        .Field("velocity", static_cast<float PM::*>(&PM::_velocity))
        .Field("strafeSpeed", static_cast<float PM::*>(&PM::strafeSpeed))
        .Field("yRotationFactor", static_cast<float PM::*>(&PM::yRotationFactor))
        .Field("zRotationFactor", static_cast<float PM::*>(&PM::zRotationFactor))
        .Field("pState", &PM::pState)
        .Field("Aggression", &PM::Aggression);
    ComponentRegistry::Register<PoliceLights>("PoliceLights")
        .Field("red", &PoliceLights::red)
        .Field("blue", &PoliceLights::blue)
        .Field("period", &PoliceLights::period);
    // MobManager::Awake copies the chopper template and calls PrepareKit on the copy while the
    // level loads, so these values belong on the template before that point.
    ComponentRegistry::Register<ChopperBehavior>("ChopperBehavior")
        .Field("startingLocation", &ChopperBehavior::startingLocation)
        .Field("startFireDistance", &ChopperBehavior::startFireDistance)
        .Field("startChasingAt", &ChopperBehavior::startChasingAt)
        .Field("speedOfHighScaling", &ChopperBehavior::speedOfHighScaling)
        .Field("missile", &ChopperBehavior::missile)
        .Field("targetPrefab", &ChopperBehavior::targetPrefab)
        .Field("rotor", &ChopperBehavior::rotor)
        .Field("backRotor", &ChopperBehavior::backRotor);
    // The keys repeat the members' spelling and capitals exactly, including distanceOftime and the
    // capital in Smoke.
    ComponentRegistry::Register<Missile>("Missile")
        .Field("distanceOftime", &Missile::distanceOftime)
        .Field("travelTimeDuration", &Missile::travelTimeDuration)
        .Field("missileDamage", &Missile::missileDamage)
        .Field("smokeOffset", &Missile::smokeOffset)
        .Field("Smoke", &Missile::Smoke)
        .Field("fire", &Missile::fire);
    ComponentRegistry::Register<Target>("Target");
    // The first four keys keep the leading underscore, whereas the velocity keys elsewhere drop
    // it, so a key cannot be worked out from the member name by rule.
    ComponentRegistry::Register<PlaneMovement>("PlaneMovement")
        .Field("_y", &PlaneMovement::_y)
        .Field("_z", &PlaneMovement::_z)
        .Field("_pitch", &PlaneMovement::_pitch)
        .Field("_swaying", &PlaneMovement::_swaying)
        .Field("chestSpawner", &PlaneMovement::chestSpawner)
        .Field("spawnDelay", &PlaneMovement::spawnDelay)
        .Field("spawnIntervalMin", &PlaneMovement::spawnIntervalMin)
        .Field("spawnIntervalMax", &PlaneMovement::spawnIntervalMax);
    using TT = ThiefTruckMovement;
    // The lane and speed members need the same casts as in PoliceMovement, again because they are
    // inherited.
    ComponentRegistry::Register<ThiefTruckMovement>("ThiefTruckMovement")
        .Field("nitroObject", &TT::nitroObject)
        .Field("currentTrack", static_cast<int TT::*>(&TT::currentTrack))
        .Field("velocity", static_cast<float TT::*>(&TT::_velocity));
    using TA = TatianaMovement;
    ComponentRegistry::Register<TatianaMovement>("TatianaMovement")
        .Field("currentTrack", static_cast<int TA::*>(&TA::currentTrack))
        .Field("velocity", static_cast<float TA::*>(&TA::_velocity));
    // Here the name means the class. Inside MobManager the same name is the template handle, which
    // hides the class, so the header has to write ::GoldRunTruck for the live truck.
    ComponentRegistry::Register<GoldRunTruck>("GoldRunTruck")
        .Field("velocity", &GoldRunTruck::_velocity)
        .Field("interval", &GoldRunTruck::interval)
        .Field("currentTrack", &GoldRunTruck::currentTrack);
    // MobManager reaches this component through its static instance when the thief truck arrives,
    // and skips the blast if there is none.
    ComponentRegistry::Register<ExplotionManager>("ExplotionManager")
        .Field("explosion1", &ExplotionManager::explosion1);
    ComponentRegistry::Register<ExplosionController>("ExplosionController")
        .Field("ExplosionTime", &ExplosionController::ExplosionTime)
        .Field("ExplosionScale", &ExplosionController::ExplosionScale)
        .Field("MaxChanelFactor", &ExplosionController::MaxChanelFactor)
        .Field("Debug_Explode", &ExplosionController::Debug_Explode)
        .Field("ShockWave", &ExplosionController::ShockWave);
}
