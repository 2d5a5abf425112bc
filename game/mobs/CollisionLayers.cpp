#include "game/mobs/CollisionLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

void SetupCollisionLayers() {
    using namespace CollisionLayers;
    kv::Layers::SetName(Car, "Car");
    kv::Layers::SetName(CarWidmo, "CarWidmo");
    kv::Layers::SetName(PowerUp, "PowerUp");
    kv::Layers::SetName(Traffic, "Traffic");
    kv::Layers::SetName(Road, "Road");
    kv::Layers::SetName(Touch, "Touch");
    kv::Layers::SetName(Sensor, "Sensor");
    kv::Layers::SetName(ChestBody, "ChestBody");

    // Interface colliders only answer rays.
    for (int l = 0; l < 32; ++l) kv::Physics::IgnoreLayerCollision(Touch, l, true);
    // Traffic is moved by code: contacts among vehicles or with the road would only cost time.
    kv::Physics::IgnoreLayerCollision(Traffic, Traffic, true);
    kv::Physics::IgnoreLayerCollision(Traffic, Road, true);
    kv::Physics::IgnoreLayerCollision(Traffic, Default, true);
    // The phantom car drives through traffic and police sensors but stays on the road.
    kv::Physics::IgnoreLayerCollision(CarWidmo, Traffic, true);
    kv::Physics::IgnoreLayerCollision(CarWidmo, Sensor, true);
    // Sensors report vehicles and the car, never the road under them or each other.
    kv::Physics::IgnoreLayerCollision(Sensor, Default, true);
    kv::Physics::IgnoreLayerCollision(Sensor, Road, true);
    kv::Physics::IgnoreLayerCollision(Sensor, Sensor, true);
    kv::Physics::IgnoreLayerCollision(Sensor, PowerUp, true);
    // A chest is touched through its trigger; its solid body only lands on the road.
    for (int l = 0; l < 32; ++l)
        if (l != Road && l != Default) kv::Physics::IgnoreLayerCollision(ChestBody, l, true);
    kv::Physics::IgnoreLayerCollision(PowerUp, PowerUp, true);
    kv::Physics::IgnoreLayerCollision(PowerUp, Road, true);
    kv::Physics::IgnoreLayerCollision(PowerUp, Default, true);
}
