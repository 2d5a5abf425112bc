// Every level of the table started as the executable starts it (through the loading scene), run
// headless with a seed at a coarse frame step, the car kept whole and fuelled and passing through
// traffic as a ghost so that the run lasts, and checked for a clean log and for the road groups its scenario
// asks for.
//
// KORVANE_LEVEL_RUN_SECONDS sets the game time per level (default 600; a sanitizer build may want
// less).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "game/GameRegistration.h"
#include "game/GameStart.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/MobManager.h"
#include "game/mobs/PlaneMovement.h"
#include "game/modes/GamemodeManager.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/player/Parametrs.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"
#include "game/world/WorldManager.h"

namespace {

struct LevelCase {
    const char* levelText;
    const char* scene;
    const char* scenario;
    // Road groups the run must pass through, in this order. An endless cycle: normal, dropping,
    // cranes, the boss road for the fight, cranes; the second cycle ends with gold trucks on the
    // dropping road.
    std::vector<int> groups;
};

double RunSeconds() {
    if (const char* s = std::getenv("KORVANE_LEVEL_RUN_SECONDS")) return std::atof(s);
    return 600;
}

// Whether `want` occurs in `seen` in order (other groups may come between).
bool InOrder(const std::vector<int>& seen, const std::vector<int>& want) {
    size_t i = 0;
    for (int g : seen)
        if (i < want.size() && g == want[i]) ++i;
    return i == want.size();
}

std::string Join(const std::vector<int>& v) {
    std::string s;
    for (int g : v) s += (s.empty() ? "" : " ") + std::to_string(g);
    return s;
}

// Bosses for a traffic part that names none: bare ones still fly their timelines and leave, so the
// fight ends and the timeline goes on.
void GiveBosses(kv::Engine& engine, MobManager& mm) {
    if (!mm.chopperPrefab) {
        kv::SceneObject* t = engine.CreateTemplate("RunTestChopper");
        t->AddComponent<ChopperBehavior>();
        mm.chopperPrefab = t;
    }
    if (mm.planes.empty() || !mm.planes[0].planePrefab) {
        kv::SceneObject* t = engine.CreateTemplate("RunTestPlane");
        t->AddComponent<PlaneMovement>();
        mm.planes.assign(1, Plane{t});
    }
}

class LevelRunTest : public ProfileTest {};

TEST_F(LevelRunTest, EveryLevelRunsItsScenarioWithACleanLog) {
    const std::vector<int> kNormal = {0, 1, 3, 2, 3, 0, 1, 3, 2, 3, 1, 0};
    const std::vector<LevelCase> cases = {
        {"endless:0", "level_fast_road", "GenerationScenarioNormal", kNormal},
        {"endless:1", "level_night", "GenerationScenarioNormal", kNormal},
        {"endless:2", "level_storm_drains", "GenerationScenarioNormal", kNormal},
        {"career:0", "level_fast_road", "GenerationScenarioPursuitRun", {0, 2}},
        {"career:1", "level_road_66", "GenerationScenarioGoldRun", {0, 1}},
        {"career:2", "level_fast_road", "GenerationScenarioEscapeRun", {0, 2}},
    };
    const double seconds = RunSeconds();
    const float step = 1.f / 30;
    RegisterGameComponents();
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.levelText);
        kv::Log::ResetCounters();
        LevelsManager::last_level() = nullptr;
        kv::Engine engine;
        engine.AddModule(std::make_unique<kv::InputModule>());
        engine.AddModule(std::make_unique<kv::PhysicsModule>());
        engine.AddModule(std::make_unique<kv::RenderModule>());
        engine.AddModule(std::make_unique<kv::AudioModule>(false));
        InstallGameContent(engine);
        kv::content::InstallSceneResolver(engine);
        kv::Random::InitState(7);
        GameStart::Seed(7);
        std::string error;
        ASSERT_TRUE(GameStart::Begin(c.levelText, error)) << error;

        std::vector<int> groups;
        int traffic = 0;
        long long frames = 0;
        const long long maxFrames = (long long)(seconds / step * 1.5) + 600;
        bool won = false;
        while (engine.clock().time < seconds && frames < maxFrames) {
            engine.Tick(step);
            ++frames;
            // A career mission that is won ends there, behind its success menu.
            if (PlayerManager* pm = PlayerManager::instance(); pm && pm->careerSucceeded()) {
                won = true;
                break;
            }
            // Keep the run going: the car drives as a ghost through traffic, never wrecked, never dry.
            if (PlayerManager* pm = PlayerManager::instance()) {
                pm->_damage = 0;
                if (Parametrs* car = pm->parametrs(); car && !car->widmo) car->TurnOnWidmo();
            }
            GameSettings::gas(1.f);
            if (MobManager* mm = MobManager::instance()) {
                GiveBosses(engine, *mm);
                traffic = std::max(traffic, mm->mobCount);
            }
            if (WorldManager* w = WorldManager::instance())
                if (groups.empty() || groups.back() != w->currentIndexListaListIter)
                    groups.push_back(w->currentIndexListaListIter);
        }
        ASSERT_EQ(engine.activeSceneName(), c.scene);
        GamemodeManager* gm = GamemodeManager::instance();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->currentScenario(), c.scenario);
        if (!won) {
            EXPECT_GE(engine.clock().time, seconds - 1) << "the run froze after " << frames << " frames";
        }
        if (std::string(c.levelText).rfind("career", 0) == 0) {
            EXPECT_TRUE(won) << "the mission was not won";
        }
        // A shortened run (see above) only reaches the first boss road.
        std::vector<int> want = c.groups;
        if (seconds < 600 && want.size() > 4) want.resize(4);
        EXPECT_TRUE(InOrder(groups, want)) << "road groups laid: " << Join(groups);
        EXPECT_EQ(kv::Log::ErrorCount(), 0) << kv::Log::LastProblem();
        std::printf("%s: road groups %s, at most %d traffic records\n", c.levelText, Join(groups).c_str(),
                    traffic);
    }
}

}  // namespace
