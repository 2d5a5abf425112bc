// What the traffic spawner produces while a mode is current. The numbers are stored in scene
// files and scenario tables, so they never change.
#pragma once

enum class GenerationMode : int {
    DroppingTrucks = 0,
    NormalTrucks = 1,
    NormalTrucksFreeLane = 2,
    BossTruck = 3,
    GoldTruck = 4,
    Plane = 5,
    Nothing = 6,
    Crates = 7,
    Chopper = 8,
    PolicePatrol = 9,
    Pursuit = 10,
    ThiefTruck = 11,
    GoldRun = 12,
};

const char* GenerationModeName(GenerationMode m);
