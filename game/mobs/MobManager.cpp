/*
 * Runs the road traffic around the player's car. Update first settles the requested mode, then
 * spawns for that mode, then sets speeds, retires what fell behind and reports to the chest
 * manager, so a vehicle spawned in a frame already has its lane speed by the end of it. Vehicles
 * come from pools filled in Awake, and each group on the road is tied together by one record in
 * _mobs, whose size mobCount mirrors. Spawn timing is kept per lane as a last time plus an
 * interval. Awake must run before Start and Update because it sets the random source they
 * dereference.
 */
#include "game/mobs/MobManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplotionManager.h"
#include "game/mobs/PoliceMovement.h"
#include "game/pickups/ChestBehaviour.h"
#include "game/pickups/ChestManager.h"
#include "game/player/CarMovement.h"
#include "game/player/PlayerManager.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"
#include "game/util/InstantiateUtilities.h"
#include "game/world/MoveItForward.h"
#include "game/world/WorldManager.h"

namespace {
// Three copies per template bound how many of one kind can be out together. When a pool is empty,
// AddTruck gives up without touching the lane's timer, so the lane stays due and tries again on
// the next frame.
constexpr int kCopiesPerType = 3;
constexpr int kCopiesPerPolice = 1;
// Lane factors and speeds below this would make a lane's next spawn never due.
constexpr float kMinDivisor = 1e-3f;
}  // namespace

// The spellings match the keys registered for this enum in RegisterMobComponents, so a mode added
// to one list belongs in the other too. The returned pointers are string literals and need no
// freeing.
const char* GenerationModeName(GenerationMode m) {
    switch (m) {
        case GenerationMode::DroppingTrucks:
            return "DroppingTrucks";
        case GenerationMode::NormalTrucks:
            return "NormalTrucks";
        case GenerationMode::NormalTrucksFreeLane:
            return "NormalTrucksFreeLane";
        case GenerationMode::BossTruck:
            return "BossTruck";
        case GenerationMode::GoldTruck:
            return "GoldTruck";
        case GenerationMode::Plane:
            return "Plane";
        case GenerationMode::Nothing:
            return "Nothing";
        case GenerationMode::Crates:
            return "Crates";
        case GenerationMode::Chopper:
            return "Chopper";
        case GenerationMode::PolicePatrol:
            return "PolicePatrol";
        case GenerationMode::Pursuit:
            return "Pursuit";
        case GenerationMode::ThiefTruck:
            return "ThiefTruck";
        case GenerationMode::GoldRun:
            return "GoldRun";
    }
    // Reached only for a value outside the enumerators, such as an integer cast to the enum.
    return "?";
}

// Copies only templates and tuning. Pools, records, timers, the random source and the dispatcher
// token start from their defaults, because the pools hold pointers to vehicles that the source
// object owns; the copy builds its own in Awake. A new field set from a scene has to be added to
// this list, or copies lose it.
MobManager::MobManager(const MobManager& o)
    : SingletonBehaviour<MobManager>(o),
      trucks(o.trucks),
      trailers(o.trailers),
      planes(o.planes),
      policeCars(o.policeCars),
      chopperPrefab(o.chopperPrefab),
      pursuitPolicePrefab(o.pursuitPolicePrefab),
      thiefTruckPrefab(o.thiefTruckPrefab),
      TatianaPrefab(o.TatianaPrefab),
      GoldRunTruck(o.GoldRunTruck),
      spawnOffset(o.spawnOffset),
      despawnOffset(o.despawnOffset),
      spawnChestOffset(o.spawnChestOffset),
      offsetBetweenSpawns(o.offsetBetweenSpawns),
      southVelocityMultipler(o.southVelocityMultipler),
      slowLaneMultipler(o.slowLaneMultipler),
      northVelocityMultipler(o.northVelocityMultipler),
      floatGenerationOffsetMultipler(o.floatGenerationOffsetMultipler),
      generationOn(o.generationOn),
      PursuitTimer(o.PursuitTimer) {}

// ---- lifecycle ----

void MobManager::FillPool(const kv::Handle<kv::SceneObject>& prefab, int copies, float zOffset,
                          MobContainer& into) {
    // A handle without an object costs that entry its place in the pool, not the whole level.
    kv::SceneObject* tpl = prefab.get();
    if (!tpl) {
        kv::Log::Warning("MobManager", "a traffic entry has no template; it is left out of the pools");
        return;
    }
    kv::Engine& e = engine();
    for (int i = 0; i < copies; ++i) {
        // Copies are parked far below and behind the origin until AddTruck or AddPolice positions
        // them.
        kv::SceneObject* copy = e.Instantiate(tpl, kv::Vec3(0, -500, -1000), kv::Quat(1, 0, 0, 0));
        if (!copy) continue;
        auto mob = std::make_unique<Mob>();
        mob->GFX = copy;
        mob->zOffset = zOffset;
        // Kept from the template because AddTruck later overwrites the copy's own scale, negating
        // x for lanes 0 and 1.
        mob->templateScale = tpl->transform().localScale();
        mob->mover = copy->GetComponent<MoveItForward>();
        mob->police = copy->GetComponent<PoliceMovement>();
        // The container gets a plain pointer while _pooled keeps ownership. The Mob lives on the
        // heap, so the pointer stays valid when the unique_ptr is moved and when _pooled grows.
        into.AddToContainer(mob.get());
        _pooled.push_back(std::move(mob));
    }
}

// The pools are filled first because the record count further down is taken from _pooled. Two
// truck entries, one trailer and one police car give 6 + 3 + 1 = 10 vehicles, hence 14 records.
void MobManager::Awake() {
    for (const Truck& t : trucks)
        FillPool(t.truckPrefab, kCopiesPerType, t.anchorZOffset,
                 t.trailerAtached ? semiTrucksContainer : trucksContainer);
    // A semi's trailer rides as a child of its body: room for it now, not at its first haul.
    for (Mob* m : semiTrucksContainer.mobsDischarged)
        if (m->GFX) m->GFX->transform().reserveChildren(m->GFX->transform().childCount() + 1);
    for (const Trailer& t : trailers)
        FillPool(t.trailerPrefab, kCopiesPerType, 0,
                 t.dropping ? droppingTrailersContainer : trailersContainer);
    for (const Police& p : policeCars) FillPool(p.policePrefab, kCopiesPerPolice, 0, policeContainer);

    SetInstance(this);
    _lastTruckTime.fill(0);
    _truckInterval.fill(0);
    secondLevel = engine().activeSceneName() == "level02";
    // The generator belongs to WorldManager and is shared, so adding or dropping a draw here
    // shifts the results of later draws.
    _rand = &WorldManager::rand();

    if (kv::SceneObject* tpl = chopperPrefab.get()) {
        kv::SceneObject* c = engine().InstantiateInactive(tpl, kv::Vec3(0), kv::Quat(1, 0, 0, 0));
        if (ChopperBehavior* cb = c ? c->GetComponent<ChopperBehavior>() : nullptr) cb->PrepareKit();
        readyChopper_ = c;
    }
    if (!planes.empty())
        if (kv::SceneObject* tpl = planes[0].planePrefab.get())
            readyPlane_ = engine().InstantiateInactive(tpl, kv::Vec3(0), kv::Quat(1, 0, 0, 0));

    // Records are reused, and made now for every vehicle being out at once: the first time
    // traffic reaches a new peak then takes nothing from the heap.
    size_t cap = _pooled.size() + 4;
    _records.reserve(cap);
    _freeRecords.reserve(cap);
    _mobs.reserve(cap);
    _toRemove.reserve(cap);
    while (_records.size() < cap) {
        _records.push_back(std::make_unique<ActiveMob>());
        _freeRecords.push_back(_records.back().get());
    }
}

void MobManager::OnEnable() {
    // The end-of-game menu clears the road, and the run state switches generation around a wreck,
    // through the dispatcher.
    if (removeAllToken_) return;
    // The handler holds a handle instead of this, so a call that arrives after the manager is gone
    // finds null and does nothing.
    kv::Handle<MobManager> self(this);
    removeAllToken_ = _Menu_LeveL_EventDispatcher::AddShowHandler([self](int id) {
        MobManager* m = self.get();
        if (!m) return;
        switch (MenuLeveLEventHandlerType(id)) {
            case MenuLeveLEventHandlerType::REMOVE_ALL_MOBS:
                // This only moves the vehicles away; the records return to the free list in the
                // RetirePass of a following Update.
                m->RemoveAllMobs();
                break;
            case MenuLeveLEventHandlerType::GENERATION_OFF:
                // Stops truck and patrol spawns only. Roadside chests do not look at this flag,
                // and speeds and retirement carry on.
                m->generationOn = false;
                break;
            case MenuLeveLEventHandlerType::GENERATION_ON:
                m->generationOn = true;
                break;
            default:
                break;
        }
    });
}

// With the last times at zero, each lane first comes due after its own random fraction of a
// second, so the four lanes do not all spawn on the same frame.
void MobManager::Start() {
    for (int i = 0; i < 4; ++i) _truckInterval[size_t(i)] = float(_rand->NextDouble());
}

void MobManager::OnDestroy() {
    if (removeAllToken_) _Menu_LeveL_EventDispatcher::RemoveShowHandler(removeAllToken_);
    removeAllToken_ = 0;
    // Cleared only if this object is still the stored instance, so a manager that has replaced it
    // stays registered.
    if (Stored().get() == this) ClearInstance();
}

// ---- car access ----

float MobManager::CarZ() const {
    // Without a player or car the position reads as 0, so spawning and retiring are then measured
    // from the world origin.
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    return car ? car->transform().position().z : 0.f;
}

float MobManager::CarSpeed() const {
    PlayerManager* pm = PlayerManager::instance();
    return pm ? pm->Speed : 0.f;
}

// ---- per frame ----

void MobManager::Update() {
    // Called on every frame until the modes agree, which is what lets ChangeMode postpone a switch
    // by leaving _mode different from the target.
    if (targetGenerationMode != _mode) ChangeMode();

    switch (_mode) {
        case GenerationMode::DroppingTrucks:
            // Scales the gap after each spawn. NormalTrucks doubles it, while NormalTrucksFreeLane
            // leaves it alone and so inherits the value of whichever mode ran before.
            floatGenerationOffsetMultipler = 1;
            GenerateSouthTrucks(false);
            GenerateNorthTrucks(true, true, false);
            break;
        case GenerationMode::NormalTrucks:
            floatGenerationOffsetMultipler = 2;
            GenerateStationaryChests();
            GenerateSouthTrucks(true);
            GenerateNorthTrucks(true, false, false);
            break;
        case GenerationMode::NormalTrucksFreeLane:
            GenerateSouthTrucks(true);
            GenerateNorthTrucks(true, false, true);
            break;
        case GenerationMode::Plane:
        case GenerationMode::Chopper:
            // The flag is set even when the template is missing, so the warning is logged once and
            // not on every frame. TheBossHasJustDied clears it; if the mode is still Plane or
            // Chopper, the next Update brings another boss.
            if (!_bossSpawned) {
                GenerateSuperBoss();
                _bossSpawned = true;
            }
            break;
        case GenerationMode::PolicePatrol:
            GenerateTestPolice();
            break;
        case GenerationMode::Pursuit:
            GeneratePursuit();
            break;
        case GenerationMode::ThiefTruck:
            GeneratePursuit();
            GenerateThiefTruck();
            break;
        case GenerationMode::GoldRun:
            GenerateGoldRun();
            break;
        default:
            break;
    }

    // Must follow the spawning above: AddTruck only lifts the freeze on a truck's mover and leaves
    // its speed to this pass.
    SpeedPass();
    if (mobCount >= 1) RetirePass();
    ReportToChests();
}

// Runs last in Update, so the chest manager sees the count after this frame's spawns and
// retirements.
void MobManager::ReportToChests() const {
    ChestManager* cm = ChestManager::instance();
    if (!cm) return;
    cm->northVelocityMultipler = northVelocityMultipler;
    cm->slowLaneMultipler = slowLaneMultipler;
    cm->trafficGenerationOn = generationOn;
    cm->trafficCount = mobCount;
}

// Vehicles already out are given the first north factor and then marked frozen; only afterwards is
// the factor raised for later spawns and for the new intervals. Only the north lanes get new
// intervals, and their last spawn times are kept, so a lane that has long been idle may be due at
// once.
void MobManager::ChangeMode() {
    const GenerationMode target = targetGenerationMode;
    const float O = offsetBetweenSpawns;
    const float L = slowLaneMultipler;
    auto divisor = [](float d) { return std::max(d, kMinDivisor); };
    switch (target) {
        case GenerationMode::DroppingTrucks:
        case GenerationMode::PolicePatrol:
            northVelocityMultipler = 0.666f;
            SpeedPass();
            FreezeAll();
            northVelocityMultipler = 0.85f;
            SpeedPass();
            // With a car speed of 200 the scale is 40, so lane 2 waits 130 / (40 * 0.85), about
            // 3.8 seconds, and the slower lane 3 about 5.5.
            _truckInterval[2] = O / divisor(speedPlayerScale() * northVelocityMultipler);
            _truckInterval[3] = O / divisor(speedPlayerScale() * northVelocityMultipler * L);
            _mode = target;
            break;
        case GenerationMode::BossTruck:
        case GenerationMode::Plane:
        case GenerationMode::GoldRun:
            northVelocityMultipler = 0.7f;
            SpeedPass();
            FreezeAll();
            // The road must be clear first: stay in Nothing and retry every frame until it is.
            _mode = mobCount != 0 ? GenerationMode::Nothing : target;
            break;
        default:
            northVelocityMultipler = 0.666f;
            SpeedPass();
            FreezeAll();
            northVelocityMultipler = 0.75f;
            SpeedPass();
            // The same car speed gives 130 * 2.5 / (40 * 0.75), about 10.8 seconds, for lane 2 and
            // about 15.5 for lane 3.
            _truckInterval[2] = O * 2.5f / divisor(speedPlayerScale() * northVelocityMultipler);
            _truckInterval[3] = O * 2.5f / divisor(speedPlayerScale() * northVelocityMultipler * L);
            _mode = target;
            break;
    }
}

// Traffic follows the car's speed only weakly: going from 0 to 200 lifts the scale from 38 to 40.
float MobManager::speedPlayerScale() const {
    return CarSpeed() * 0.01f + 38.f;
}

float MobManager::LaneMultipler(int i) const {
    switch (i) {
        case 0:
            return southVelocityMultipler * slowLaneMultipler;
        case 1:
            return southVelocityMultipler;
        case 2:
            return northVelocityMultipler;
        case 3:
            return northVelocityMultipler * slowLaneMultipler;
        default:
            return -1;
    }
}

void MobManager::SpeedPass() {
    const float s = speedPlayerScale();
    for (ActiveMob* m : _mobs) {
        if (m->police) continue;  // police cars drive themselves
        kv::SceneObject* o = m->moverObject();
        // For a truck record only the truck's own mover is driven. A trailer hangs under the truck
        // as its child and keeps the zero speed set in AddTruck; giving it a speed too would move
        // it twice.
        MoveItForward* mv =
            m->truck ? m->truck->mover.get() : (o ? o->GetComponent<MoveItForward>() : nullptr);
        if (!mv) continue;
        // The lane is worked out from the current x on each pass, so a vehicle that has changed
        // lanes takes the speed of the new one.
        int lane = CarMovement::XToTrack(m->position().x);
        mv->setVelocity(s * LaneMultipler(lane));
    }
}

// Nothing here lifts the freeze again; AddTruck and AddPolice do that when the vehicle is next
// taken from its pool.
void MobManager::FreezeAll() {
    for (ActiveMob* m : _mobs) {
        if (m->police) {
            if (PoliceMovement* p = m->police->police.get()) p->freezeVelocity = true;
            continue;
        }
        kv::SceneObject* o = m->moverObject();
        MoveItForward* mv =
            m->truck ? m->truck->mover.get() : (o ? o->GetComponent<MoveItForward>() : nullptr);
        if (mv) mv->freezeVelocity = true;
    }
}

void MobManager::RetirePass() {
    // With the default offset of 15, a vehicle goes once it is more than 65 units behind the car.
    const float limit = CarZ() - despawnOffset - 50;
    // Only collects here, since erasing from _mobs inside this loop would invalidate its
    // iterators.
    for (ActiveMob* m : _mobs) {
        if (m->position().z < limit) {
            m->Discharge(*this);
            _toRemove.push_back(m);
        }
    }
    if (_toRemove.empty()) return;
    for (ActiveMob* m : _toRemove) {
        auto it = std::find(_mobs.begin(), _mobs.end(), m);
        // The count drops only when an entry was really erased, which keeps it equal to the size
        // of _mobs.
        if (it != _mobs.end()) {
            _mobs.erase(it);
            --mobCount;
        }
        m->Clear();
        _freeRecords.push_back(m);
    }
    _toRemove.clear();
}

void MobManager::RemoveAllMobs() {
    // The default shift is 1015 units against a retire limit of 65, so a vehicle up to 950 units
    // ahead of the car ends up past the limit.
    const float back = despawnOffset + 1000;
    for (ActiveMob* m : _mobs) m->setPosition(m->position() - kv::Vec3(0, 0, back));
}

// ---- lanes ----

bool MobManager::LaneDue(int i) const {
    return kv::Time::time() > _lastTruckTime[size_t(i)] + _truckInterval[size_t(i)];
}

void MobManager::GenerateSouthTrucks(bool faster) {
    if (!generationOn) return;
    if (LaneDue(0)) {
        bool trailer = _rand->NextDouble() < 0.5;
        // Drawn even when faster is false, so both settings use up the same number of random
        // values.
        float u2 = float(_rand->NextDouble());
        // With faster set, the factor runs from 0.2 to about 0.53 instead of 1, so lane 0 fills
        // more densely, while lane 1 below gets a longer gap, 6.2 against 4.65.
        AddTruck(0, trailer, false, faster ? u2 / 3.f + 0.2f : 1.f);
    }
    if (LaneDue(1)) {
        bool trailer = _rand->NextDouble() < 0.3;
        AddTruck(1, trailer, false, faster ? 6.2f : 4.65f);
    }
}

// The trailers argument counts only together with dropping; otherwise each lane draws its own
// chance of a trailer, 30 percent in lane 2 and 50 in lane 3. Trucks with trailers double the
// following gap. Lane 3 stays empty when dropping or freeOneLane is set.
void MobManager::GenerateNorthTrucks(bool trailers, bool dropping, bool freeOneLane) {
    if (!generationOn) return;
    if (LaneDue(2)) {
        if (dropping) {
            AddTruck(2, trailers, true, trailers ? 2.f : 1.f);
        } else {
            bool t = _rand->NextDouble() < 0.3;
            AddTruck(2, t, false, t ? 2.f : 1.f);
        }
    }
    if (freeOneLane) return;
    if (LaneDue(3) && !dropping) {
        bool t = _rand->NextDouble() < 0.5;
        AddTruck(3, t, false, t ? 2.f : 1.f);
    }
}

void MobManager::GenerateTestPolice() {
    if (!generationOn) return;
    if (LaneDue(2)) AddPolice(2, 1);
    if (LaneDue(3)) AddPolice(3, 1);
}

// Lanes 0 and 1 are turned half round to face the car, and the manager's own rotation is applied
// on top.
kv::Quat MobManager::SpawnRotation(int track) const {
    kv::Quat r = track < 2 ? kv::AngleAxis(180.f, kv::kUp) : kv::Quat(1, 0, 0, 0);
    return transform().rotation() * r;
}

kv::Vec3 MobManager::SpawnPoint(int track) const {
    return kv::Vec3(CarMovement::TrackToX(track), 0, CarZ() + spawnOffset);
}

// The records are separate heap objects, so pointers in _mobs survive growth of _records. A record
// taken here must go on to Register, or RetirePass never hands it back.
ActiveMob* MobManager::NewRecord() {
    if (_freeRecords.empty()) {
        _records.push_back(std::make_unique<ActiveMob>());
        return _records.back().get();
    }
    ActiveMob* m = _freeRecords.back();
    _freeRecords.pop_back();
    return m;
}

void MobManager::Register(ActiveMob* m) {
    _mobs.push_back(m);
    ++mobCount;
}

// Turns a distance into seconds at the car's speed scaled by the lane. The clamp keeps the divisor
// above zero when the car stands still.
float MobManager::NextInterval(int track, float factor) const {
    return offsetBetweenSpawns * factor / std::max(CarSpeed() * LaneMultipler(track), kMinDivisor);
}

void MobManager::AddTruck(int track, bool trailer, bool dropping, float generationOffsetMultipler) {
    MobContainer& truckPool = trailer ? semiTrucksContainer : trucksContainer;
    // The pools are checked before anything is taken, so an early return leaves no record or truck
    // half claimed.
    if (!truckPool.free()) return;
    if (dropping) {
        if (!droppingTrailersContainer.free()) return;
    } else if (trailer) {
        if (!trailersContainer.free()) return;
    }

    ActiveMob* rec = NewRecord();
    const bool south = track < 2;
    const kv::Quat rot = SpawnRotation(track);
    const kv::Vec3 S = SpawnPoint(track);

    Mob* truck = truckPool.GetFree(true);
    truck->setPosition(S);
    truck->setRotation(rot);
    rec->truck = truck;
    if (trailer) {
        Mob* tr = dropping ? droppingTrailersContainer.GetFree(true) : trailersContainer.GetFree(true);
        if (tr->GFX) tr->GFX->transform().SetParent(nullptr, true);  // never still on an old truck
        tr->setLocalScale(tr->templateScale);
        // Relies on the truck's rotation being set already. With an offset of -6, a truck facing
        // back toward the car gets its trailer 6 units farther up the road.
        tr->setPosition(S + truck->forward() * truck->zOffset);
        tr->setRotation(rot);
        if (dropping)
            rec->droppingTrailer = tr;
        else
            rec->trailer = tr;
        if (tr->GFX && truck->GFX) {
            tr->GFX->transform().SetParent(&truck->GFX->transform(), true);
            // Local scale is relative to the parent, so it is set again under the new one. The
            // mirroring applied to the truck below then carries over to the trailer.
            tr->setLocalScale(tr->templateScale);
        }
        if (MoveItForward* mv = tr->mover.get()) {
            mv->freezeVelocity = false;
            mv->setVelocity(0);  // it rides on the truck
        }
    }
    // Mirror south-lane trucks from the template's scale, so a truck reused there stays mirrored.
    const kv::Vec3 ts = truck->templateScale;
    truck->setLocalScale(south ? kv::Vec3(-ts.x, ts.y, ts.z) : ts);
    // A vehicle back from the pool takes its speed from its new lane, not from an old freeze.
    if (MoveItForward* mv = truck->mover.get()) mv->freezeVelocity = false;

    _lastTruckTime[size_t(track)] = kv::Time::time();
    float u = float(_rand->NextDouble());
    // The random term spreads the gap between 0.75 and 1.25 times. In NormalTrucks a plain truck
    // in lane 2 with the middle draw has the factor 1.2 * 2 = 2.4; at car speed 50 and a north
    // factor of 0.75 that is 130 * 2.4 / 37.5, about 8.3 seconds.
    _truckInterval[size_t(track)] = NextInterval(
        track, generationOffsetMultipler * 1.2f * floatGenerationOffsetMultipler * (0.5f * u + 0.75f));
    Register(rec);
    ++trucksSpawned;
}

// Works like AddTruck but without its extra 1.2 in the gap, and it also tells the car its lane,
// since police steer themselves.
void MobManager::AddPolice(int track, float generationOffsetMultipler) {
    if (!policeContainer.free()) return;
    ActiveMob* rec = NewRecord();
    Mob* p = policeContainer.GetFree(true);
    p->setPosition(SpawnPoint(track));
    p->setRotation(SpawnRotation(track));
    if (PoliceMovement* pm = p->police.get()) {
        pm->freezeVelocity = false;
        pm->currentTrack = track;
    }
    rec->police = p;
    _lastTruckTime[size_t(track)] = kv::Time::time();
    float u = float(_rand->NextDouble());
    _truckInterval[size_t(track)] =
        NextInterval(track, floatGenerationOffsetMultipler * generationOffsetMultipler * (0.5f * u + 0.75f));
    Register(rec);
    ++policeSpawned;
}

// ---- chests and bosses ----

void MobManager::GenerateStationaryChests() {
    if (!(kv::Time::time() > _lastChest + _chestInterval)) return;
    float u = float(_rand->NextDouble());
    int n = _rand->Next();
    // The same draw picks the kind and the wait: gold rows are followed by 2 to 2.25 seconds,
    // boost rows by 1.75 to 2.
    if (u > 0.5f)
        AddStationaryChest(ChestType::gold, -1, n % (secondLevel ? 15 : 8));
    else
        AddStationaryChest(ChestType::boost, 1, n % (secondLevel ? 5 : 3));
    _lastChest = kv::Time::time();
    _chestInterval = u * 0.5f + 1.75f;
}

void MobManager::AddStationaryChest(ChestType kind, int side, int count) {
    ChestManager* cm = ChestManager::instance();
    if (!cm) return;
    const float sgn = side < 0 ? -1.f : (side > 0 ? 1.f : 0.f);
    const float z0 = CarZ() + spawnOffset;
    // Counting starts at 1, so a row holds count - 1 chests and a count of 0 or 1 places none. A
    // count of 4 puts chests 203, 206 and 209 units ahead of the car with the default offsets.
    for (int i = 1; i < count; ++i) {
        kv::SceneObject* chest = cm->GetFree(kind == ChestType::gold ? ChestType::gold : ChestType::boost);
        // When the chest manager has none to give, the row ends with what was already placed.
        if (!chest) return;
        chest->transform().SetPositionAndRotation(
            kv::Vec3(sgn * 5.5f, 0.675f, z0 + spawnChestOffset * float(i)), kv::AngleAxis(sgn, kv::kForward));
        if (ChestBehaviour* cb = chest->GetComponent<ChestBehaviour>())
            cb->SetUpStacionary();
        else
            chest->SetActive(true);
    }
}

void MobManager::GenerateSuperBoss() {
    kv::SceneObject* tpl = nullptr;
    if (_mode == GenerationMode::Plane) {
        if (!planes.empty()) tpl = planes[0].planePrefab.get();
    } else {
        tpl = chopperPrefab.get();
    }
    if (!tpl) {
        kv::Log::Warning("MobManager",
                         std::string("no template for the boss of mode ") + GenerationModeName(_mode));
        return;
    }
    // The boss starts 100 units behind the car and has to come up from there.
    const kv::Vec3 at(0, 0, CarZ() - 100);
    kv::Handle<kv::SceneObject>& ready = _mode == GenerationMode::Plane ? readyPlane_ : readyChopper_;
    Stuff::InstantiateUtilities::PlaceReadyCopyOrInstantiate(engine(), ready, tpl, at);
    ++(_mode == GenerationMode::Plane ? airBosses.planeSpawned : airBosses.chopperSpawned);
}

// The pursuit and gold-run sequences are in MobSequences.cpp.

void MobManager::GenerateThiefTruck() {
    // Called on every frame of its mode. The flag is set only at the end, so a missing template or
    // car means another try on the next frame.
    if (_bossSpawned) return;
    kv::SceneObject* tpl = thiefTruckPrefab.get();
    PlayerManager* pm = PlayerManager::instance();
    kv::SceneObject* car = pm ? pm->player.get() : nullptr;
    if (!tpl || !car) return;
    const kv::Vec3 c = car->transform().position();
    kv::SceneObject* truck =
        engine().Instantiate(tpl, kv::Vec3(CarMovement::TrackToX(1), c.y, c.z - 40), kv::Quat(1, 0, 0, 0));
    // The truck appears 40 units behind the car and the blast 10 units in front of it.
    if (ExplotionManager* em = ExplotionManager::instance(); em && truck)
        em->MissileExplotionInitiation(truck->transform().position() + kv::Vec3(0, 0, 10));
    _bossSpawned = true;
}
