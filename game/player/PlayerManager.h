// The player's side of a run in a level scene: creates the car from the selected car template,
// raises the target speed along the speed table, burns fuel, holds the damage and turns a fatal
// hit into a wreck (endless: wait for a paid continue and recreate the car where it fell;
// career: freeze and open the end menu), keeps the run's nitro store and score, fires the speed
// milestones that raise the chest multiplier and light the stars, ends a career level, writes
// the run's results into the profile (once per run), and asks the road to recycle a segment
// whenever the car is 210 units past the oldest one.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/util/SingletonBehaviour.h"

class Parametrs;
class CarMovement;
class CarCollisions;
class WorldManager;

class PlayerManager : public SingletonBehaviour<PlayerManager> {
    KV_COMPONENT(PlayerManager)
  public:
    static constexpr float StartZ = 75;
    static constexpr float StartVelocity = 60;
    static constexpr float RecycleDistance = 210;

    // The run's score; one per process, cleared at each run start.
    class Score {
      public:
        static double _Score;
        static int Multiplier;
        static bool collected;
        static int value() { return int(_Score); }
        static int ChestMultiplier();
        static void AddChestScore(int value);
        static void ClearScore();
        static void AddVelocityScore(float);  // only refreshes the display
    };

    // The run's nitro store.
    class __Nitro {
      public:
        float _Nitro = 0;
        int boostCapacity = 0;
        void addNitro(int v);
        float getNitro() const { return _Nitro; }
        // Removes the car's burn rate times delta; below 0.01 becomes 0.
        void burn(float delta);
        bool isEmpty() const { return _Nitro < 0.01f; }
        void clearNitro();
        void setCapacity(int v) { boostCapacity = v; }
    };

    PlayerManager() = default;
    PlayerManager(const PlayerManager& o);

    kv::Handle<Parametrs> _parametrs;
    kv::Handle<kv::SceneObject> carPrefab;
    kv::Handle<kv::SceneObject> allerter;
    int number_of_saveMeUsed = 0;  // wrecks in this run (endless); prices a continue
    kv::Handle<kv::SceneObject> carDummyPrefab;
    bool untouchable_so_far = true;
    float _damage = 0;
    __Nitro Nitro;
    kv::Handle<kv::SceneObject> player;
    float Speed = 25;
    bool _respawn = true;
    bool playerIsKilled = false;
    bool first_star = false;
    // Read by the HUD: its shake with speed, and the kick of the latest hit (taken by the HUD).
    float hudSpeedShake = 0;
    float hudDamageShake = 0;
    // The untouchable achievement the run's first hit granted (5 bronze, 6 silver, 7 gold), or -1.
    int untouchableGranted = -1;

    Parametrs* parametrs() const;
    float damage() const { return _damage; }
    // Runs the damage rules: >= 1 wrecks, <= 0 repairs fully, a rise in between is a hit.
    void setDamage(float v);
    CarMovement* carMovement() const;
    CarCollisions* carCollisions() const;
    bool IsAlive() const { return _respawn; }
    bool killed() const { return playerIsKilled; }
    void setKilled(bool k);

    // Grants the waiting continue after a wreck.
    void Respawn();
    // Writes the run's results into the profile; a second call in the same run does nothing.
    void Save();
    // Ends a career level `time` seconds from now (steering blocked 2 s before the success menu).
    void FinishCareerLevel(float time);
    bool OutOfGas() const;
    int AmountOfTimeToWaitForGas() const;

    // The car template the run drives (after Start); null when the catalogue has none.
    kv::SceneObject* currentCarTemplate() const { return carPrefab.get(); }
    bool saved() const { return saved_; }
    // The career mission was won in this run (its success menu opened).
    bool careerSucceeded() const { return careerSucceeded_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetUpCar(kv::SceneObject* car);
    static void PrepareEffects(kv::SceneObject* car);
    void SpeedMilestones();
    void UntouchableCheck();
    static int UntouchableGrade(float speed);
    void OutOfGasHandling();
    void SetCurveSpeed(float s);
    kv::Routine DestroyAndCreate();
    kv::Routine DestroyAtCareer();
    kv::Routine FinishCareer(float time);
    void CareerSucceeded();
    kv::Routine ShowChestMultiplierLater();

    kv::Handle<WorldManager> world_;
    kv::Handle<CarMovement> carMovement_;
    // The car a continue will drive, copied while the continue window is up and kept inactive
    // until then (a continue in play then copies nothing).
    kv::Handle<kv::SceneObject> spareCar_;
    bool saved_ = false;
    // The level's frames up to the second time the memory pools take their spares, and when.
    int framesOfLevel_ = 0;
    static constexpr int kSparesAt[2] = {2, 300};
    bool finishing_ = false;
    bool careerSucceeded_ = false;
    std::string milestoneText_;  // the milestone line's tail, kept: a milestone allocates nothing
};
