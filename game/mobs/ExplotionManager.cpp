/*
 * Lends pooled explosions to missile impacts and takes them back when they have played. The pool
 * is filled once, by Start or by an earlier request.
 */
#include "game/mobs/ExplotionManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

void ExplotionManager::Awake() {
    SetInstance(this);
}

void ExplotionManager::Start() {
    if (filled_) return;
    filled_ = true;
    if (!explosion1) {
        kv::Log::Warning("ExplotionManager", "no explosion template; missile impacts show nothing");
        return;
    }
    explosionContainer.AddElement(explosion1.get(), PoolSize);
}

void ExplotionManager::MissileExplotionInitiation(const kv::Vec3& missilePosition) {
    // A request before the first frame (a boss spawned in the scene's first frame) fills the pool.
    if (!filled_) Start();
    ExplosionController* x = explosionContainer.TakeFreeElement();
    // Null means no explosion is free, or the pool was never filled for want of a template.
    if (!x) return;
    x->transform().setPosition(missilePosition);
    x->Explode();
    if (kv::AudioSource* a = x->GetComponent<kv::AudioSource>()) a->Play();
}

void ExplotionManager::ReturnElement(ExplosionController* parm) {
    explosionContainer.ReturnElement(parm);
}

void ExplotionManager::OnDestroy() {
    // Destroying a manager that is not the registered one leaves the registration alone.
    if (Stored().get() == this) ClearInstance();
}
