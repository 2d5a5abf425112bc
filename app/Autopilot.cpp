#include "app/Autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "app/AutopilotInput.h"
#include "app/AutopilotPowerups.h"
#include "app/AutopilotShop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/mobs/GoldRunTruck.h"
#include "game/mobs/LaneVehicle.h"
#include "game/mobs/Mob.h"
#include "game/mobs/MobManager.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/TimeCount.h"
#include "game/modes/Tutorial.h"
#include "game/pickups/ChestManager.h"
#include "game/player/CarMovement.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/ShieldInLevel.h"
#include "game/profile/GameSettings.h"
#include "game/services/submitRatings.h"
#include "game/shop/FillGasButton.h"
#include "game/shop/RepairByHealthPacks.h"
#include "game/shop/ShopMenu.h"
#include "game/ui/BackButton.h"
#include "game/ui/GameplayFlowButton.h"
#include "game/ui/GuiManager.h"
#include "game/ui/InLevelRunState.h"

namespace {
constexpr float kLookAhead = 260.f;
constexpr float kBesideBehind = 7.f;  // a vehicle this far behind still blocks a lane change
constexpr float kBesideAhead = 12.f;  // and this far ahead
constexpr float kCommandGap = 0.3f;   // seconds between two steering commands
constexpr float kRunSeconds = 300.f;  // seconds of driving before a run is left for the menu

template <class T>
T* FindIn(kv::SceneObject* root, const std::function<bool(T*)>& accept = {}) {
    for (T* t : root->GetComponentsInChildren<T>())
        if (!accept || accept(t)) return t;
    return nullptr;
}
// Windows can lead to one another (not enough gold, back to the refill offer): after this many
// presses without getting back on the road the autopilot leaves the run.
constexpr int kPressesBeforeLeaving = 6;
}  // namespace

void Autopilot::BeforeFrame(kv::Engine& engine, float realStep) {
    engine_ = &engine;
    // Outside a level (the menu, after leaving a run): shop, then start the level again.
    if (engine.activeSceneName().rfind("level_", 0) != 0) {
        driven_ = 0;
        leaving_ = false;
        if (inRun_) {
            inRun_ = false;
            shopPending_ = true;
        }
        // The splash and the loading scene move on by themselves.
        const std::string& scene = engine.activeSceneName();
        menuTime_ += realStep;
        // Cash from earlier runs is spent before the next one, once the menu is free to use.
        const bool home = scene == LevelsManager::MainMenuName && MenuPilot::AtHome();
        homeTime_ = home ? homeTime_ + realStep : 0;
        if (shopPending_ && scene == LevelsManager::MainMenuName) {
            if (homeTime_ > 1.f) {
                shopPending_ = false;
                shop_.Plan();
            } else if (!level_.empty() && menuTime_ > 3.f) {
                shopPending_ = false;  // nobody clears the menu's screens in a level-only run
            }
        }
        // A screen that comes up meanwhile (a reward, a summary) is cleared first, as a player would.
        // The shop's screens stand at stations of their own, where the trip goes on.
        const ShopMenu* screens = ShopMenu::instance();
        const bool inShop =
            scene == LevelsManager::MainMenuName && screens && screens->open() != ShopMenu::Station::None;
        if (shop_.Shopping() && (home || inShop)) {
            shop_.BeforeFrame(engine, realStep);
            menuTime_ = 0;
            return;
        }
        if (level_.empty()) {
            if (scene != "splash") menu_.BeforeFrame(engine, realStep);
            return;
        }
        if (scene != "loadingScene" && scene != "splash" && menuTime_ > 1.f) {
            menuTime_ = 0;
            std::string err;
            if (Level::RunFromCommandLine(level_, err))
                ++restarts_;
            else
                kv::Log::Warning("Autopilot", "cannot start " + level_ + " again: " + err);
        }
        return;
    }
    menuTime_ = 0;
    inRun_ = true;
    shop_.Cancel();  // a trip the run cut short is not taken up again after it
    GuiManager* gm = GuiManager::instance();
    kv::SceneObject* window = gm ? gm->currentPanel.get() : nullptr;
    if (window && window->activeInHierarchy() && leaving_ && gm && window == gm->pauseMenu.get()) {
        windowTime_ += realStep;
        if (windowTime_ >= 1.f)
            if (auto* exit = FindIn<GameplayFlowButton>(
                    window, [](GameplayFlowButton* b) { return b->type == GameplayFlowButtonType::Exit; })) {
                leaving_ = false;
                driven_ = 0;
                AutopilotTap(engine, exit);
            }
        return;
    }
    if (window && window->activeInHierarchy()) {
        if (window != lastWindow_) {
            lastWindow_ = window;
            windowTime_ = 0;
            answers_ = 0;
            stuckWarned_ = false;
        }
        windowTime_ += realStep;
        // A player takes a moment to read the window; answer once a second at most.
        if (windowTime_ >= 1.f + float(answers_)) {
            ++answers_;
            switch (AnswerWindow(window)) {
                case Answer::Pressed:
                    ++presses_;
                    break;
                case Answer::Waiting:
                    break;
                case Answer::Nothing:
                    if (!stuckWarned_)
                        kv::Log::Warning("Autopilot", "no way on from the window " + window->name);
                    stuckWarned_ = true;
                    break;
            }
        }
        return;
    }
    lastWindow_ = nullptr;
    presses_ = 0;  // back on the road: the windows answered so far did their job
    cooldown_ -= realStep;
    // After a few minutes on the road, back to the menu through the pause menu (the run is saved
    // on the way), as a player who has had enough of this run does; the cash it banked is spent
    // in the menu. Only time spent driving counts: a window being answered is left alone.
    driven_ += realStep;
    if (leaving_) {
        // The pause button was pressed but no pause menu came (a pause still locked): again.
        windowTime_ += realStep;
        if (windowTime_ > 2.f) leaving_ = false;
    }
    if (driven_ > kRunSeconds && gm && !leaving_) {
        leaving_ = true;
        windowTime_ = 0;
        kv::SceneObject* hud = gm->hud.get();
        if (auto* pause =
                hud ? FindIn<GameplayFlowButton>(
                          hud, [](GameplayFlowButton* b) { return b->type == GameplayFlowButtonType::Pause; })
                    : nullptr)
            AutopilotTap(engine, pause);
        else
            AutopilotPressKey(kv::KeyCode::Escape);  // no pause button on show: the back key pauses too
        return;
    }
    UsePowerupsWhenTheyHelp(engine);
    if (FollowTutorial(realStep)) return;
    Steer();
}

bool Autopilot::FollowTutorial(float realStep) {
    Tutorial* t = Tutorial::Current();
    if (!t) {
        tutorialStep_ = -1;
        return false;
    }
    if (t->step() != tutorialStep_) {
        tutorialStep_ = t->step();
        tutorialRead_ = 0;
    }
    // A player reads the card first; meanwhile the road still needs dodging.
    tutorialRead_ += realStep;
    ControllerManager* cm = ControllerManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    CarMovement* car = pm ? pm->carMovement() : nullptr;
    if (tutorialRead_ < 1.2f || !cm || !car || cooldown_ > 0 || car->steerBlock()) return false;
    cooldown_ = kCommandGap;
    switch (tutorialStep_) {
        case 0:
            // Toward the lanes that move with the car, unless already on the right edge.
            AutopilotPressKey(car->track() >= 3 ? kv::KeyCode::LeftArrow : kv::KeyCode::RightArrow);
            break;
        case 1:
            AutopilotPressKey(kv::KeyCode::UpArrow);
            break;
        case 2:
            AutopilotPressKey(kv::KeyCode::DownArrow);
            break;
        default:
            return false;
    }
    return true;
}

namespace {
// The first button of the class the player can see in the window (shown and not locked).
template <class T>
T* Visible(kv::SceneObject* root, const std::function<bool(T*)>& accept = {}) {
    for (T* t : root->GetComponentsInChildren<T>())
        if (t->enabled() && !t->Locked && (!accept || accept(t))) return t;
    return nullptr;
}

// A countdown on screen that ends in something worth waiting for (a free tank).
bool WaitWorthwhile(kv::SceneObject* window) {
    for (TimeCount* c : window->GetComponentsInChildren<TimeCount>())
        if (c->type == 0 && c->run && !c->finished) return true;
    return false;
}
}  // namespace

Autopilot::Answer Autopilot::AnswerWindow(kv::SceneObject* window) {
    // Only what the window shows is pressed, in the order a player who wants to drive on would
    // try it: repair, refuel, decline the offer, continue, go back to the window before.
    const bool alive = !InLevelRunState::Killed();
    if (presses_ < kPressesBeforeLeaving) {
        if (GameSettings::health() > 0)
            if (auto* repair = Visible<RepairByHealthPacks>(window))
                return AutopilotTap(*engine_, repair), Answer::Pressed;
        if (auto* gas = Visible<FillGasButton>(window, [](FillGasButton* b) {
                return b->free || FillGasButton::first_free_gas ||
                       GameSettings::Cash() >= FillGasButton::Price;
            }))
            return AutopilotTap(*engine_, gas), Answer::Pressed;
    }
    if (WaitWorthwhile(window)) return Answer::Waiting;
    if (presses_ < kPressesBeforeLeaving) {
        if (auto* go = Visible<GameplayFlowButton>(window, [](GameplayFlowButton* b) {
                return b->type == GameplayFlowButtonType::ContinueGameplay;
            }))
            return AutopilotTap(*engine_, go), Answer::Pressed;
        if (auto* back = Visible<BackButton>(window, [alive](BackButton* b) {
                return b->backToGame || (b->backToGameIfAlive && alive) ||
                       (!b->isExitFromGame && !b->backToGameIfAlive);
            }))
            return AutopilotTap(*engine_, back), Answer::Pressed;
        if (auto* later = Visible<submitRatings>(window, [](submitRatings* b) { return b->isHideBtn; }))
            return AutopilotTap(*engine_, later), Answer::Pressed;
    }
    // Nothing else helps: leave the run for the menu (the run is saved on the way).
    if (auto* exit = Visible<GameplayFlowButton>(
            window, [](GameplayFlowButton* b) { return b->type == GameplayFlowButtonType::Exit; }))
        return AutopilotTap(*engine_, exit), Answer::Pressed;
    if (auto* exit = Visible<BackButton>(window, [](BackButton* b) { return b->isExitFromGame; }))
        return AutopilotTap(*engine_, exit), Answer::Pressed;
    if (auto* later = Visible<submitRatings>(window)) return AutopilotTap(*engine_, later), Answer::Pressed;
    return Answer::Nothing;
}

void Autopilot::Steer() {
    PlayerManager* pm = PlayerManager::instance();
    MobManager* mm = MobManager::instance();
    ControllerManager* cm = ControllerManager::instance();
    if (!pm || !cm) return;
    CarMovement* car = pm->carMovement();
    if (!car || cooldown_ > 0) return;

    const kv::Vec3 carPos = car->transform().position();
    // Free road ahead per lane, in units; oncoming lanes close twice as fast, so they count half.
    std::array<float, 4> clear{kLookAhead, kLookAhead, kLookAhead, kLookAhead};
    std::array<bool, 4> beside{false, false, false, false};
    if (mm) {
        for (ActiveMob* m : mm->_mobs) {
            if (!m) continue;
            kv::SceneObject* o = m->moverObject();
            if (!o || !o->activeInHierarchy()) continue;
            kv::Vec3 p = m->position();
            int lane = std::clamp(CarMovement::XToTrack(p.x), 0, 3);
            float dz = p.z - carPos.z;
            if (dz > -kBesideBehind && dz < kBesideAhead) beside[size_t(lane)] = true;
            if (dz <= 0) continue;
            float d = lane < 2 ? dz * 0.5f : dz;
            clear[size_t(lane)] = std::min(clear[size_t(lane)], d);
        }
    }
    AddHazards(carPos, clear, beside);
    const int lane = std::clamp(car->track(), 0, 3);
    const float speed = std::max(car->currentSpeed(), 1.f);
    const float danger = 40.f + speed * 0.9f;  // about a second of road, and a margin

    if (clear[size_t(lane)] < danger && !car->steerBlock()) {
        // Head for the clearest lane on the road, one lane at a time, through lanes free beside.
        int best = lane;
        float bestClear = clear[size_t(lane)];
        for (int l = 0; l < 4; ++l) {
            if (l == lane) continue;
            const int step = l < lane ? -1 : 1;
            // Every lane on the way must be free beside the car and for the time it takes to cross.
            bool reachable = true;
            for (int k = lane + step; k != l + step && reachable; k += step)
                reachable =
                    !beside[size_t(k)] && clear[size_t(k)] > 10.f + speed * 0.4f * float(std::abs(k - lane));
            if (!reachable) continue;
            // Prefer the lanes that move with the car, and the nearer of two clear ones.
            float score = clear[size_t(l)] + (l >= 2 ? 5.f : 0.f) - 3.f * float(std::abs(l - lane));
            if (score > bestClear + 10.f) {
                best = l;
                bestClear = score;
            }
        }
        if (best < lane) AutopilotPressKey(kv::KeyCode::LeftArrow);
        if (best > lane) AutopilotPressKey(kv::KeyCode::RightArrow);
        if (best != lane) {
            cooldown_ = kCommandGap;
            return;
        }
    }
    // Drift back to a lane that moves with the car when it is clear.
    if (lane < 2 && clear[size_t(lane + 1)] >= kLookAhead && !beside[size_t(lane + 1)]) {
        AutopilotPressKey(kv::KeyCode::RightArrow);
        cooldown_ = kCommandGap;
        return;
    }
    if (SeekChests(clear, beside, lane)) return;
    // Nitro on open road, now and then.
    if (clear[size_t(lane)] >= kLookAhead && car->turbo() <= 1.f && rng_.NextDouble() < 0.02) {
        AutopilotPressKey(kv::KeyCode::UpArrow);
        cooldown_ = kCommandGap;
    }
}

// Into a free neighbouring lane with a chest worth having ahead (gold, nitro, repairs), as a
// player would; never into one whose next chest would hurt.
bool Autopilot::SeekChests(const std::array<float, 4>& clear, const std::array<bool, 4>& beside, int lane) {
    ChestManager* chests = ChestManager::instance();
    ControllerManager* cm = ControllerManager::instance();
    PlayerManager* pm = PlayerManager::instance();
    CarMovement* car = pm ? pm->carMovement() : nullptr;
    if (!chests || !cm || !car || car->steerBlock()) return false;
    const kv::Vec3 carPos = car->transform().position();
    std::array<float, 4> nearest{1e9f, 1e9f, 1e9f, 1e9f};
    std::array<bool, 4> good{false, false, false, false};
    for (const ChestsContainer* c :
         {&chests->gold_Container, &chests->boost_Container, &chests->health_Container,
          &chests->damage_Container, &chests->damage_air_Container}) {
        const bool wanted = c != &chests->damage_Container && c != &chests->damage_air_Container;
        for (const auto& h : c->chestInUse) {
            kv::SceneObject* o = h.get();
            if (!o || !o->activeInHierarchy()) continue;
            const kv::Vec3 p = o->transform().position();
            const float dz = p.z - carPos.z;
            if (dz < 5 || dz > 90 || p.x < -6 || p.x > 6) continue;
            const size_t l = size_t(std::clamp(CarMovement::XToTrack(p.x), 0, 3));
            if (dz < nearest[l]) {
                nearest[l] = dz;
                good[l] = wanted;
            }
        }
    }
    if (good[size_t(lane)]) return false;
    for (int d : {-1, +1}) {
        const int l = lane + d;
        if (l < 0 || l > 3 || beside[size_t(l)] || !good[size_t(l)]) continue;
        // The chest must lie well short of the lane's next vehicle; the usual dodge takes over after.
        if (clear[size_t(l)] < nearest[size_t(l)] + 30.f) continue;
        AutopilotPressKey(d < 0 ? kv::KeyCode::LeftArrow : kv::KeyCode::RightArrow);
        cooldown_ = kCommandGap;
        return true;
    }
    return false;
}

// What blocks a lane besides the spawner's traffic: chests that hurt, and the vehicles of the
// career missions (police, the thief truck, Tatiana, the gold-run truck), which drive themselves.
void Autopilot::AddHazards(const kv::Vec3& carPos, std::array<float, 4>& clear, std::array<bool, 4>& beside) {
    // Every lane whose car would touch the thing, by the lane centres' distance to it (a chest off
    // its lane's centre can reach into the next lane).
    auto add = [&](const kv::Vec3& p, bool vehicle) {
        if (p.x < -6.f || p.x > 6.f) return;
        const float dz = p.z - carPos.z;
        const float reach = vehicle ? 2.1f : 1.95f;
        for (int l = 0; l < 4; ++l) {
            if (std::fabs(CarMovement::TrackToX(l) - p.x) >= reach) continue;
            if (vehicle && dz > -kBesideBehind && dz < kBesideAhead) beside[size_t(l)] = true;
            if (dz > 0) clear[size_t(l)] = std::min(clear[size_t(l)], dz);
        }
    };
    // Under the shield a damage chest cannot hurt, so the car drives through it as a player would;
    // drums stay in the way, as they stop the car whatever it wears.
    const bool shielded = ShieldInLevel::PlayerShielded();
    if (ChestManager* chests = ChestManager::instance())
        for (const ChestsContainer* c : {&chests->damage_Container, &chests->damage_air_Container,
                                         &chests->damage_crane_Container, &chests->drum_Container}) {
            if (shielded && c != &chests->drum_Container) continue;
            for (const auto& h : c->chestInUse)
                if (kv::SceneObject* o = h.get();
                    o && o->activeInHierarchy() && o->transform().position().y < 3)
                    add(o->transform().position(), false);
        }
    if (!kv::Engine::CurrentOrNull()) return;
    LaneVehicle::ForEachActive([&](LaneVehicle* v) { add(v->transform().position(), true); });
    // The gold-run truck wanders: the lane it is heading for is taken as well.
    GoldRunTruck::ForEachActive([&](GoldRunTruck* t) {
        kv::Vec3 p = t->transform().position();
        add(p, true);
        p.x = CarMovement::TrackToX(t->currentTrack);
        add(p, true);
    });
}
