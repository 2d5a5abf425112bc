// The spawner's editor records: which templates make up the traffic of a level.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

struct Truck {
    kv::Handle<kv::SceneObject> truckPrefab;
    // Along the truck's facing, from its origin to where its trailer's origin goes.
    float anchorZOffset = 0;
    // The template is a tractor unit that always pulls a trailer.
    bool trailerAtached = false;
};

struct Trailer {
    kv::Handle<kv::SceneObject> trailerPrefab;
    // Drops its load; used only while the spawner is in DroppingTrucks.
    bool dropping = false;
};

struct Police {
    kv::Handle<kv::SceneObject> policePrefab;
};

struct Plane {
    kv::Handle<kv::SceneObject> planePrefab;
};
