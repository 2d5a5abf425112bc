// Pooled traffic vehicles (Mob), their pools (MobContainer) and the spawner's registry records
// (ActiveMob).
//
// A Mob's scene object is a template copy made when the pool is filled; the pool owns it for the
// life of the scene and spawning only moves and activates it. A vehicle is either in its pool's
// free list or in exactly one ActiveMob.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class MoveItForward;
class PoliceMovement;
class MobManager;

class Mob {
  public:
    kv::Handle<kv::SceneObject> GFX;
    float zOffset = 0;
    // The template's scale, so mirroring for the south lanes never accumulates.
    kv::Vec3 templateScale{1, 1, 1};
    kv::Handle<MoveItForward> mover;
    kv::Handle<PoliceMovement> police;

    void SetActive(bool active);
    bool active() const;
    kv::Vec3 position() const;
    void setPosition(const kv::Vec3& p);
    kv::Quat rotation() const;
    void setRotation(const kv::Quat& q);
    kv::Vec3 localScale() const;
    void setLocalScale(const kv::Vec3& s);
    kv::Vec3 forward() const;
};

class MobContainer {
  public:
    std::vector<Mob*> mobsDischarged;
    std::vector<Mob*> mobsInUse;

    void AddToContainer(Mob* mob);
    bool free() const { return !mobsDischarged.empty(); }
    // A random free vehicle, now in use and set to `active`; null when none is free.
    Mob* GetFree(bool active);
    void Discharge(Mob* mob);
};

class ActiveMob {
  public:
    Mob* truck = nullptr;
    Mob* trailer = nullptr;
    Mob* droppingTrailer = nullptr;
    Mob* police = nullptr;
    kv::Handle<kv::SceneObject> additionalObject;

    // The truck's position, else the police car's, else the additional object's.
    kv::Vec3 position() const;
    void setPosition(const kv::Vec3& p);
    // The object whose mover the spawner drives: the truck, else the additional object.
    kv::SceneObject* moverObject() const;
    // Returns every member to its pool of `owner` and destroys the additional object.
    void Discharge(MobManager& owner);
    void Clear();
};
