/*
 * Runs the player's side of a level: builds the chosen car, raises its speed, burns fuel, sets
 * chest multipliers at given speeds and carries the car through wreck, continue and finish. Update
 * does the steady work, while setDamage starts the wreck coroutines, which wait as Update goes on.
 * They share `_respawn`, which while false halts fuel and acceleration, and `playerIsKilled`,
 * which bars a second wreck and a finish. `player` names the object currently driven and changes
 * during a continue, so other methods look the car up through it. Save banks the run once.
 */
#include "game/player/PlayerManager.h"

#include <algorithm>
#include <string>

#include "engine/alloc/BlockPool.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletPool.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Vibration.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/camera/MaterialEffects.h"
#include "game/garage/AttachNeon.h"
#include "game/garage/AttachSpoiler.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/CarPaintChange.h"
#include "game/garage/CarPrefabsContainer.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/VehicleLooks.h"
#include "game/modes/Achievements.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/StarsHardness.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/player/CarCollisions.h"
#include "game/player/CarMovement.h"
#include "game/player/Parametrs.h"
#include "game/player/Smoke.h"
#include "game/profile/DateTime.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "game/shop/FillGasButton.h"
#include "game/ui/Allerts.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"
#include "game/util/InstantiateUtilities.h"
#include "game/world/CurvatureManager.h"
#include "game/world/WorldManager.h"

// These are static and outlive the component, so the last run's total stands until Start calls
// ClearScore.
double PlayerManager::Score::_Score = 0;
int PlayerManager::Score::Multiplier = 1;
bool PlayerManager::Score::collected = false;

namespace {
// Displayed speed (km/h) below which each acceleration applies.
struct SpeedStep {
    float below;
    float a;
};
// Must stay sorted by `below`, because Acceleration takes the first row the speed lies under.
constexpr SpeedStep kSpeedTable[] = {{100, 0.07f},   {110, 0.06f},  {130, 0.04f},  {150, 0.017f},
                                     {200, 0.009f},  {250, 0.006f}, {300, 0.003f}, {350, 0.002f},
                                     {450, 0.0011f}, {500, 0.0003f}};

// `s` is the displayed km/h, `chest` the multiplier it brings, and `star` a zero-based star, with
// -1 where no star count is saved.
struct Milestone {
    int s;
    int chest;  // 0: alert only
    int star;
    const char* text;
};
constexpr Milestone kMilestones[] = {{185, 1, 0, "\nHARD llll"},
                                     {225, 3, 1, "\nStill warming up"},
                                     {250, 4, 2, "\nLITTLE HARDER"},
                                     {290, 5, -1, ""},
                                     {305, 8, -1, ""},
                                     {330, 10, 3, "\n HARDER"},
                                     {370, 12, 4, "\n HARDEST? NO!"},
                                     {410, 14, 5, "HAAARR...DD...EE...ST?"}};

float Acceleration(float c) {
    for (const SpeedStep& s : kSpeedTable)
        if (c < s.below) return s.a;
    // From 500 km/h on there is no further gain.
    return 0;
}

// The interface follows the run through the dispatcher's run events.
void Raise(MenuLeveLEventHandlerType id) {
    _Menu_LeveL_EventDispatcher::RunEvent(id);
}

// Null when the handle is empty or no Allerts sits below the object, so callers test the result.
Allerts* AllertsOf(const kv::Handle<kv::SceneObject>& allerter) {
    kv::SceneObject* o = allerter.get();
    return o ? o->GetComponentInChildren<Allerts>(true) : nullptr;
}

void Vibrate() {
    if (GameSettings::vibration()) kv::Vibration::Vibrate();
}

void SetGeneration(bool on) {
    _Menu_LeveL_EventDispatcher::RunEvent(on ? MenuLeveLEventHandlerType::GENERATION_ON
                                             : MenuLeveLEventHandlerType::GENERATION_OFF);
}
}  // namespace

// ---- Score ----

namespace {
// The value the display was last refreshed with: the per-frame refresh only raises the event
// (which copies its handler list) when there is something new to show.
int& ShownScore() {
    // Differs from a score of 0, so even an untouched score counts as not yet shown.
    static int shown = -1;
    return shown;
}
void RefreshScore() {
    ShownScore() = PlayerManager::Score::value();
    _Menu_LeveL_EventDispatcher::UpdateScore();
}
}  // namespace

int PlayerManager::Score::ChestMultiplier() {
    const auto& ab = GameSettings::abilities();
    // An ability list too short to hold this entry counts as factor 1.
    int gold = int(ab.size()) > GameSettings::GoldMultiplierAbility
                   ? ab[size_t(GameSettings::GoldMultiplierAbility)].currentVal()
                   : 1;
    // With Multiplier 4, a gold ability of 2 and doublePack() at 1, a chest worth 10 brings 10 * 4
    // * 2 * 2 = 160.
    return Multiplier * gold * (GameSettings::doublePack() + 1);
}

void PlayerManager::Score::AddChestScore(int value) {
    _Score += double(value) * ChestMultiplier();
    RefreshScore();
    collected = true;
}

void PlayerManager::Score::ClearScore() {
    _Score = 0;
    Multiplier = 1;
    RefreshScore();
}

// Adds nothing to the score; called each frame, it brings the display up to date when the value
// differs from the one last shown.
void PlayerManager::Score::AddVelocityScore(float) {
    if (value() != ShownScore()) RefreshScore();
}

// ---- Nitro ----

void PlayerManager::__Nitro::addNitro(int v) {
    _Nitro = std::min(_Nitro + float(v), float(boostCapacity));
    // Adding 0.5 rounds to the nearest whole unit: 4.6 is stored as 5.
    GameSettings::nitro(int(_Nitro + 0.5f));
}

void PlayerManager::__Nitro::burn(float delta) {
    // Stays 0 without a manager or a car record, so nothing burns then.
    float rate = 0;
    if (PlayerManager* pm = PlayerManager::instance())
        if (Parametrs* p = pm->parametrs()) rate = p->turboBurning;
    _Nitro -= rate * delta;
    // Snaps a tiny or negative rest to exactly 0, so an empty tank reads as empty.
    if (_Nitro < 0.01f) _Nitro = 0;
    _Menu_LeveL_EventDispatcher::UpdateBoost();
}

void PlayerManager::__Nitro::clearNitro() {
    _Nitro = 0;
    _Menu_LeveL_EventDispatcher::UpdateBoost();
}

// ---- PlayerManager ----

PlayerManager::PlayerManager(const PlayerManager& o)
    : SingletonBehaviour<PlayerManager>(o),
      carPrefab(o.carPrefab),
      allerter(o.allerter),
      carDummyPrefab(o.carDummyPrefab),
      Speed(o.Speed) {}

Parametrs* PlayerManager::parametrs() const {
    return _parametrs.get();
}

// Looked up from `player` on each call, so it follows the change to the dummy and later to the new
// car.
CarMovement* PlayerManager::carMovement() const {
    kv::SceneObject* p = player.get();
    return p ? p->GetComponent<CarMovement>() : nullptr;
}

CarCollisions* PlayerManager::carCollisions() const {
    kv::SceneObject* p = player.get();
    return p ? p->GetComponent<CarCollisions>() : nullptr;
}

// ChopperBehavior keeps a copy of the flag; changing it through here keeps the two equal.
void PlayerManager::setKilled(bool k) {
    playerIsKilled = k;
    if (ChopperBehavior* c = ChopperBehavior::instance()) c->playerIsKilled = k;
}

void PlayerManager::Awake() {
    GameSettings::number_of_games_played_from_startup() += 1;
    // A car left over from the menu scene must not drive in this one.
    for (CarMovement* cm : engine().FindObjectsOfType<CarMovement>(true))
        if (&cm->gameObject() != &gameObject()) engine().Destroy(&cm->gameObject());
    SetInstance(this);
}

void PlayerManager::Start() {
    // Update raises this to the highest speed reached, so each run has to begin from 0.
    GameSettings::speed() = 0;
    GameSettings::score() = 0;
    // What play would otherwise do for the first time mid-run: name new profile keys (the plates'
    // too), find the rumble device (SDL's probe allocates), take room for the milestone line.
    GameSettings::PrepareLevelKeys();
    LicensePlatesManager::PrepareKeys();
    Achievements::EnsureLoaded();  // a run started straight into a level has not shown them yet
    if (GameSettings::vibration()) kv::Vibration::available();
    milestoneText_.reserve(64);

    // The car is sought in this order: the stored car in the catalogue, the catalogue's first car,
    // a template already set on this component, the built-in car for the stored index, and last
    // built-in car 0.
    kv::SceneObject* chosen = nullptr;
    if (CarPrefabsContainer* cars = CarPrefabsContainer::instance()) {
        cars->load();
        int index = GameSettings::carPrefab();
        chosen = (*cars)[index];
        if (!chosen) {
            kv::Log::Warning("PlayerManager", "stored car " + std::to_string(index) +
                                                  " is not in the catalogue; driving the first car");
            chosen = (*cars)[0];
        }
    }
    if (!chosen && !carPrefab) {
        // No catalogue in the scene: the built-in cars.
        const char* name = CarPrefabsContainer::BuiltInCarName(GameSettings::carPrefab());
        kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine());
        chosen = lib.Get(name ? name : CarPrefabsContainer::BuiltInCarName(0));
    }
    // Kept beyond Start, since DestroyAndCreate makes the replacement car from the same template.
    if (chosen) carPrefab = chosen;
    if (!carPrefab) {
        kv::Log::Error("PlayerManager", "no car template to drive: the run has no car");
        return;
    }

    kv::SceneObject* car = engine().Instantiate(
        carPrefab.get(), kv::Vec3(CarMovement::TrackToX(2), 0.001f, 0), kv::Quat(1, 0, 0, 0));
    // Set before anything else touches the car, because carMovement() and carCollisions() go
    // through `player`.
    player = car;
    SetUpCar(car);
    // Likewise the level's texts, shown or not (the car's plates among them), and the car's
    // effects.
    for (kv::TextMesh* t : engine().FindObjectsOfType<kv::TextMesh>(true)) t->Prepare();
    PrepareEffects(car);

    Score::ClearScore();
    // Empties what the tank holds, or addNitro below would put the profile's nitro on top of it.
    Nitro.clearNitro();
    const auto& ab = GameSettings::abilities();
    Nitro.boostCapacity = int(ab.size()) > GameSettings::NitroCapacityAbility
                              ? ab[size_t(GameSettings::NitroCapacityAbility)].currentVal()
                              : 0;
    // Has to follow the capacity, since addNitro caps at it: 8 stored units with a capacity of 5
    // leave 5, and that figure is written back to the profile.
    Nitro.addNitro(GameSettings::nitro());

    if (CarMovement* cm = carMovement()) {
        cm->speed = Speed;
        cm->setLive();
    }
    // The car is created at z 0 and moved to its starting place only after it has been dressed and
    // set live.
    car->transform().setPosition(kv::Vec3(CarMovement::TrackToX(2), 0, StartZ));
    if (kv::Rigidbody* rb = car->GetComponent<kv::Rigidbody>())
        rb->setVelocity(kv::Vec3(0, 0, StartVelocity));

    Level::SaveStars(0);
    if (StarsHardness* stars = StarsHardness::instance()) stars->SetUp();
}

void PlayerManager::PrepareEffects(kv::SceneObject* car) {
    // The car's smoke, wind and nitro flame first play in a run: their buffers are sized now, and
    // the shield's glow gets its own material.
    if (!car) return;
    for (kv::ParticleSystem* ps : car->GetComponentsInChildren<kv::ParticleSystem>(true)) ps->Reserve();
    for (MaterialOpacitySin* m : car->GetComponentsInChildren<MaterialOpacitySin>(true)) m->Prepare();
}

// Makes a fresh copy drivable and dresses it from the profile. Both the first car and the
// replacement after a wreck go through here, so they come out alike.
void PlayerManager::SetUpCar(kv::SceneObject* car) {
    if (!car) return;
    CarMovement* cm = car->GetComponent<CarMovement>();
    if (cm) cm->set_enabled(true);
    carMovement_ = cm;
    if (Smoke* s = car->GetComponentInChildren<Smoke>(true)) {
        if (kv::SceneObject* so = s->smoke.get()) so->SetActive(false);
        s->set_enabled(true);
    }
    _parametrs = car->GetComponent<Parametrs>();
    if (kv::Rigidbody* rb = car->GetComponent<kv::Rigidbody>())
        rb->setConstraints(kv::RigidbodyConstraints::None);

    Parametrs* p = parametrs();
    // Paint, rims, spoilers and neon are stored by prefabId, so without a record the car keeps the
    // template's look.
    if (!p) return;
    const int id = p->prefabId;
    const int paint = GameSettings::loadCarpaint(id);
    if (auto* c = car->GetComponentInChildren<CarPaintChange>(true)) c->setFromIndex(paint);
    // Some paints add damage resistance, and their numbers depend on the car. The bonus goes onto
    // this copy's record, so a replacement car gets it once instead of on top of the old one.
    if (id == 1 || id == 3) {
        if (paint == 9) p->damageResistance += 2;
        if (paint == 8) p->damageResistance += 1;
    } else if (id == 0 || id == 2) {
        if (paint == 10) p->damageResistance += 2;
        if (paint == 9) p->damageResistance += 1;
    }
    // Placed after the paint bonus: by now damageResistance has its final value.
    if (CarCollisions* cc = car->GetComponent<CarCollisions>()) cc->SetupChestDamage();
    if (auto* w = car->GetComponentInChildren<AttachWheels>(true))
        w->setFromIndex(GameSettings::loadRims(id));
    if (auto* s = car->GetComponentInChildren<AttachSpoiler>(true)) {
        s->setFromIndexFrontSpoiler(GameSettings::loadFrontSpoiler(id));
        s->setFromIndexRearSpoiler(GameSettings::loadRearSpoiler(id));
    }
    if (auto* n = car->GetComponentInChildren<AttachNeon>(true)) n->setFromIndex(GameSettings::loadNeon(id));
}

void PlayerManager::Update() {
    // Once the level's objects, bodies and ready copies are all made (its first frames), the
    // memory pools take room for more of each: play then reaches higher peaks (a boss while the
    // last one's missiles burn, the spare car beside the wreck, chests first coming out)
    // without asking the heap.
    // Taken twice: once everything is made, and again when the first traffic and chests are out.
    if (framesOfLevel_ < kSparesAt[1] &&
        (++framesOfLevel_ == kSparesAt[0] || framesOfLevel_ == kSparesAt[1])) {
        // The frame counter stops at kSparesAt[1], so later frames skip this block.
        kv::BlockPool::KeepSpareInAll(32, 100);
        kv::BulletPool::KeepSpare(64, 300);
    }

    CarMovement* cm = carMovement();
    if (cm) cm->speed = Speed;

    Score::AddVelocityScore(Speed);
    SpeedMilestones();

    // A wreck clears `_respawn`, so the fuel and speed stand still until the player continues.
    if (_respawn) {
        const float dt = kv::Time::deltaTime();
        // At Speed 100 and FloatBurning() 1, a second costs 100 / 100000 = 0.001 of a full tank.
        GameSettings::gas(GameSettings::gas() - ResourcesManager::FloatBurning() * Speed * dt / 100000.0f);
        if (GameSettings::gas() == 0) OutOfGasHandling();
        if (_respawn) {
            const float c = Speed * 2.5f + 0.5f;
            // Table values are gains per 1/50 s, and dt * 50 makes them independent of the frame
            // rate. At Speed 48, c is 120.5 and the 130 row gives 0.04 * 50 = 2 units a second,
            // about 5 km/h shown.
            if (c < 500) Speed += Acceleration(c) * dt * 50;
            const float t = cm ? cm->turbo() : 1;
            // Proportional to the speed and to the square of the turbo factor: c 250 gives 0.0025
            // at t 1 and 0.01 at t 2.
            hudSpeedShake = c * t * t * 0.005f / 500;
        }
    }

    if (Speed > GameSettings::speed()) GameSettings::speed() = Speed;

    // The found object is kept; the search runs again only while the handle is empty.
    if (!world_) {
        kv::SceneObject* w = engine().Find("WorldManager");
        world_ = w ? w->GetComponent<WorldManager>() : nullptr;
        if (!world_) world_ = WorldManager::instance();
    }
    WorldManager* world = world_.get();
    kv::SceneObject* car = player.get();
    // Moves on by at most one node a frame, once the current one lies more than RecycleDistance
    // behind the car.
    if (world && car)
        if (kv::SceneObject* node = world->currentNode())
            if (node->transform().position().z < car->transform().position().z - RecycleDistance)
                world->moveToNextNode();
}

void PlayerManager::SpeedMilestones() {
    const int s = int(Speed * 2.5f + 0.5f);
    const int mph = int(Speed * 2.5f * 0.6213712f + 0.5f);
    // Goes on only where km/h and mph both read as multiples of 5. At Speed 74, s is int(185.5) =
    // 185 and mph is int(115.45) = 115, so the first row applies.
    if (s % 5 != 0 || mph % 5 != 0) return;
    for (const Milestone& m : kMilestones) {
        if (m.s != s) continue;
        // The text is put together only when the line changes: the speed can sit on a milestone
        // for many frames.
        if (Allerts* a = AllertsOf(allerter); a && !a->showsSpeed(Speed)) {
            milestoneText_.assign(" ").append(GameSettings::UnitString()).append(m.text);
            a->speedAllert(Speed, milestoneText_);
        }
        // Stops a milestone from being granted again while the speed sits on it. first_star is
        // needed for the first row: its multiplier 1 equals the starting value, and without the
        // flag that row would be skipped and its star lost.
        if (Score::Multiplier >= m.chest && first_star) return;
        Score::Multiplier = m.chest;
        StartCoroutine(ShowChestMultiplierLater());
        if (StarsHardness* stars = StarsHardness::instance()) stars->TurnOnStar(m.star);
        // Turns the zero-based star into a count: star 0 saves 1. The 290 and 305 rows raise the
        // multiplier without saving a star.
        if (m.star >= 0) Level::SaveStars(m.star + 1);
        first_star = true;
        return;
    }
}

kv::Routine PlayerManager::ShowChestMultiplierLater() {
    co_await kv::WaitForSeconds(2);
    // Looked up after the wait, because the interface object may be gone by then.
    if (Allerts* a = AllertsOf(allerter)) a->ChestMultiplier();
}

// Gives the achievement id for the speed, or -1 for none, testing the highest band first: Speed
// 132 reads 330 and gives 7, 100 reads 250 and gives 6, 74 reads 185 and gives 5.
int PlayerManager::UntouchableGrade(float speed) {
    const int s = int(speed * 2.5f + 0.5f);
    if (s >= 330) return 7;
    if (s >= 250) return 6;
    if (s > 184) return 5;
    return -1;
}

// Judged by the speed at the moment of the first hit; setDamage clears untouchable_so_far after
// it, so the next hit does not grade again.
void PlayerManager::UntouchableCheck() {
    untouchableGranted = UntouchableGrade(Speed);
    if (untouchableGranted >= 0) Achievements::checkAndSet(untouchableGranted);
}

// Takes the new total damage, not an amount to add: 1 or more wrecks the car, 0 or less repairs it
// fully and silently, and anything between is stored as it stands.
void PlayerManager::setDamage(float v) {
    if (v >= 1) {
        // A car already wrecked reports no second crash and starts no second wreck.
        if (playerIsKilled) return;
        if (untouchable_so_far) {
            UntouchableCheck();
            untouchable_so_far = false;
        }
        _damage = 1;
        SWRVE_EventsManager::Crash();
        Level* level = LevelsManager::currentLevel();
        // A career wreck brings no replacement car, so it takes its own coroutine and leaves
        // before the shake and vibration below.
        if (level && level->type == Level::LevelType::career) {
            StartCoroutine("DestroyAtCareer", DestroyAtCareer());
            return;
        }
        if (LevelsManager::CurrentMode() == LevelMode::Endless() && GameSettings::health() < 1)
            SWRVE_EventsManager::OutOfHealthToContinue();
        StartCoroutine("DestroyAndCreate", DestroyAndCreate());
        if (GameplayCameraManager* cam = GameplayCameraManager::instance()) cam->Shake(0.3f, 8, 0.925f);
        hudDamageShake = 1;
        Vibrate();
        return;
    }
    if (v <= 0) {
        _damage = 0;
        return;
    }
    // Only a rise is treated as a hit, measured before `_damage` is overwritten: going from 0.3 to
    // 0.6 adds more than 0.2 and shakes with 5, from 0.3 to 0.4 with 3.
    if (v > _damage) {
        if (untouchable_so_far) {
            UntouchableCheck();
            untouchable_so_far = false;
        }
        if (GameplayCameraManager* cam = GameplayCameraManager::instance())
            cam->Shake(0.2f, v - _damage > 0.2f ? 5 : 3, 0.7f);
        // Takes the larger value, so a light hit cannot cut short a stronger shake still under
        // way.
        hudDamageShake = std::max(hudDamageShake, 0.04f);
    }
    _damage = v;
    Vibrate();
}

void PlayerManager::SetCurveSpeed(float s) {
    CurvatureManager* c = GetComponent<CurvatureManager>();
    if (!c) c = CurvatureManager::instance();
    if (c) c->Parameters.ChangeCurveSpeed = s;
}

// Carries an endless run from wreck to replacement. The wreck is stopped and a dummy becomes
// `player`, the end menu is announced, and the loop then waits frame by frame until Respawn sets
// `_respawn`. After that wreck and dummy give way to a new car at the same distance along the
// road.
kv::Routine PlayerManager::DestroyAndCreate() {
    if (playerIsKilled) co_return;
    number_of_saveMeUsed += 1;
    // Curving and generation stay off until the new car is in place, when both are switched on
    // again near the end.
    SetCurveSpeed(0);
    SetGeneration(false);
    setKilled(true);
    // Has to run while `player` is still the wreck; further down it means the dummy.
    VehicleLooks::BurnWreck(player.get());

    kv::SceneObject* wreck = player.get();
    if (CarMovement* cm = carMovement()) {
        cm->EndTurbo();
        cm->set_enabled(false);
        // Forces the track into 0 to 3, so a car caught on 4 is set to 3.
        cm->setTrack(std::clamp(cm->currentTrack(), 0, 3));
        cm->setDeath();
    }
    // Handles rather than raw pointers are carried across the waits, since either object may be
    // destroyed in the meantime.
    kv::Handle<kv::SceneObject> wreckHandle = wreck;
    kv::Handle<kv::SceneObject> dummyHandle;
    if (wreck && carDummyPrefab) {
        kv::SceneObject* dummy =
            engine().Instantiate(carDummyPrefab.get(), wreck->transform().position(), kv::Quat(1, 0, 0, 0));
        dummyHandle = dummy;
        // From here Update measures road recycling from the dummy, and carMovement() returns the
        // dummy's component.
        player = dummy;
        if (kv::Rigidbody* rb = dummy->GetComponent<kv::Rigidbody>())
            rb->setConstraints(kv::RigidbodyConstraints::None);
        if (CarMovement* dcm = dummy->GetComponent<CarMovement>()) dcm->setDeath();
    } else if (!carDummyPrefab) {
        kv::Log::Warning("PlayerManager", "no carDummyPrefab: the wreck itself waits for the continue");
    }
    // Made during the wreck, so the copying is not left for the moment of the continue; a spare
    // already waiting is kept and no second one is made.
    if (carPrefab && !spareCar_) {
        kv::SceneObject* spare = engine().InstantiateInactive(
            carPrefab.get(), kv::Vec3(CarMovement::TrackToX(2), 2, StartZ), kv::Quat(1, 0, 0, 0));
        // The copy is inactive and has not been through Start, so its tooth and texts are prepared
        // by hand.
        if (Parametrs* p = spare ? spare->GetComponent<Parametrs>() : nullptr) p->MakeTooth();
        if (spare)
            for (kv::TextMesh* t : spare->GetComponentsInChildren<kv::TextMesh>(true)) t->Prepare();
        PrepareEffects(spare);
        spareCar_ = spare;
    }

    // Cleared before the menu event goes out: a Respawn call answering that event would be lost if
    // this came later, and the loop below would go on waiting.
    _respawn = false;
    Raise(MenuLeveLEventHandlerType::END_GAME_MENU);
    if (Allerts* a = AllertsOf(allerter)) a->ClearAll();

    while (!_respawn) {
        // Set again each frame, so a block lifted elsewhere does not stay lifted while the menu
        // waits.
        if (CarMovement* cm = carMovement()) cm->setSteerBlock(true);
        co_await kv::WaitForEndOfFrame();
    }

    _damage = 0;
    // playerIsKilled still holds during this pause, so setDamage ignores further crashes.
    co_await kv::WaitForSeconds(1.5f);

    // Read before the two objects are destroyed. The dummy's place comes first, as it may have
    // moved on since the crash, then the wreck's, and StartZ if both are gone.
    float z = StartZ;
    if (kv::SceneObject* d = dummyHandle.get())
        z = d->transform().position().z;
    else if (kv::SceneObject* w = wreckHandle.get())
        z = w->transform().position().z;
    if (kv::SceneObject* w = wreckHandle.get()) engine().Destroy(w);
    if (kv::SceneObject* d = dummyHandle.get()) engine().Destroy(d);
    if (!carPrefab) co_return;
    const kv::Vec3 at(CarMovement::TrackToX(2), 2, z);
    kv::SceneObject* car =
        Stuff::InstantiateUtilities::PlaceReadyCopyOrInstantiate(engine(), spareCar_, carPrefab.get(), at);
    player = car;
    SetUpCar(car);
    SetGeneration(true);
    // Lowered only after the new car is `player` and set up, since from here on it can be wrecked.
    setKilled(false);
    SetCurveSpeed(3);
    kv::Handle<kv::SceneObject> fresh = car;
    co_await kv::WaitForFixedUpdate();
    if (kv::SceneObject* c = fresh.get())
        if (kv::Rigidbody* rb = c->GetComponent<kv::Rigidbody>()) {
            // The crash does not reset Speed here, so the new car goes on at the manager's current
            // value, and any spin from its first physics step is removed.
            rb->setVelocity(kv::Vec3(0, 0, Speed));
            rb->setAngularVelocity(kv::Vec3(0));
        }
}

// The career wreck: the car is stopped as in DestroyAndCreate, but no dummy or spare is made. The
// closing loop has no exit, so Respawn does not bring a car back here.
kv::Routine PlayerManager::DestroyAtCareer() {
    if (playerIsKilled) co_return;
    SetCurveSpeed(0);
    SetGeneration(false);
    setKilled(true);
    VehicleLooks::BurnWreck(player.get());
    if (CarMovement* cm = carMovement()) {
        cm->EndTurbo();
        cm->set_enabled(false);
        cm->setTrack(std::clamp(cm->currentTrack(), 0, 3));
        cm->setDeath();
    }
    // Halts the fuel and speed part of Update.
    _respawn = false;
    Raise(MenuLeveLEventHandlerType::END_GAME_MENU_AT_CAREER);
    if (Allerts* a = AllertsOf(allerter)) a->ClearAll();
    if (CarMovement* cm = carMovement()) cm->setSteerBlock(true);
    while (true) co_await kv::WaitForEndOfFrame();
}

void PlayerManager::FinishCareerLevel(float time) {
    // One finish per run, and none for a wrecked car.
    if (finishing_ || playerIsKilled) return;
    finishing_ = true;
    StartCoroutine("FinishCareerLevel", FinishCareer(time));
}

kv::Routine PlayerManager::FinishCareer(float time) {
    // Splits the delay so that steering is blocked for its last 2 s: time 5 waits 3 and then 2.
    // Below 2 the first wait is 0 and the whole still takes 2 s.
    co_await kv::WaitForSeconds(std::max(time - 2, 0.0f));
    if (playerIsKilled) co_return;
    if (CarMovement* cm = carMovement()) cm->setSteerBlock(true);
    co_await kv::WaitForSeconds(2);
    // Asked after each wait, because a crash in between must not count as a finished level.
    if (playerIsKilled) co_return;
    // Banked before the event, so whoever handles it finds the run already counted.
    CareerSucceeded();
    Raise(MenuLeveLEventHandlerType::SUCCESSFUL_LEVEL_AT_CAREER);
}

void PlayerManager::CareerSucceeded() {
    careerSucceeded_ = true;
    // The next mission opens, and the run is banked now (once: the way out saves nothing more).
    if (Level* level = LevelsManager::currentLevel(); level && level->type == Level::LevelType::career)
        if (Level* next = LevelsManager::Find(Level::LevelType::career, level->id + 1))
            next->SetLevel_accesible(1);
    Save();
}

void PlayerManager::Respawn() {
    // Sets just the flag; the waiting loop in DestroyAndCreate sees it when it next wakes and does
    // the rest.
    _respawn = true;
}

bool PlayerManager::OutOfGas() const {
    return GameSettings::gas() == 0;
}

int PlayerManager::AmountOfTimeToWaitForGas() const {
    // The same 600 s as GasGauge::WaitSeconds; the two have to change together or needle and
    // countdown disagree.
    const int64_t end = GameSettings::GetLastTimeForGas().ticks + 600 * DateTime::TicksPerSecond;
    const double secs = double(end - DateTime::Now().ticks) / double(DateTime::TicksPerSecond);
    // The last 5 s count as over, and so does a wait already past: 4.9 left gives 0, while 59.9
    // gives 59.
    if (secs < 5) return 0;
    return int(secs);
}

void PlayerManager::OutOfGasHandling() {
    // Update calls this in each frame with an empty tank; while the game is frozen nothing is
    // raised, so the events do not repeat behind an open window.
    if (!(kv::Time::timeScale() > 0.1f)) return;
    // Stamps the start only when no wait is running; otherwise each call would push the refill
    // back by another 600 s.
    if (!GameSettings::IsGasRestartedTimerPreff()) {
        GameSettings::SetLastTimeForGas();
        GameSettings::SetGasRestartedTimerPreff();
    }
    _Menu_LeveL_EventDispatcher::UpdateFillGas();
    // A missing key reads as 1, so a new profile takes the first-time path.
    if (kv::PrefsStore::Instance().GetInt("firstTimeGass", 1) == 1) {
        // Set before the event, so its handlers already find the flag.
        FillGasButton::first_free_gas = true;
        Raise(MenuLeveLEventHandlerType::GAS_OUT_FIRST_TIME);
        SWRVE_EventsManager::OutOfGasFirstTime();
        return;
    }
    Raise(MenuLeveLEventHandlerType::GAS_OUT);
    SWRVE_EventsManager::OutOfGas();
}

void PlayerManager::Save() {
    // The flow button may fire twice; the run is counted once.
    if (saved_) return;
    saved_ = true;
    int& total = GameSettings::totalGames();
    total += 1;
    // The tests do not exclude one another: the 51st game sets both 18 and 19, so a threshold
    // passed earlier is caught up.
    if (total > 20) Achievements::checkAndSet(18);
    if (total > 50) Achievements::checkAndSet(19);
    if (total > 100) Achievements::checkAndSet(20);
    if (total > 1000) Achievements::checkAndSet(21);
    GameSettings::NewScore(Score::value());
    GameSettings::NewSpeed();
    GameSettings::AddCash(GameSettings::CashErnedForNewScore());
    // burn does not write to the profile, so what is left is stored here, with the fraction
    // dropped: 4.6 becomes 4.
    GameSettings::nitro(int(Nitro._Nitro));
    GameSettings::summary() = true;
    GameSettings::Save();
    if (Level* level = LevelsManager::currentLevel()) level->End();
}

void PlayerManager::OnDestroy() {
    // The next scene's manager may already have registered itself in Awake, and its entry must not
    // be wiped by the old one leaving.
    if (Stored().get() == this) ClearInstance();
    const int id = LevelsManager::currentEndlessLevelId();
    kv::PrefsStore& store = kv::PrefsStore::Instance();
    const int first = store.GetInt("first time level played" + std::to_string(id), 1);
    store.SetInt("firstLL" + std::to_string(id), 0);
    if (first == 1) store.SetFloat("fristTLL" + std::to_string(id), kv::Time::timeSinceLevelLoad());
}
