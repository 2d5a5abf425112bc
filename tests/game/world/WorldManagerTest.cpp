#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/player/PlayerManager.h"
#include "game/profile/ProfileFixture.h"
#include "game/world/PartParametrs.h"
#include "game/world/WorldManager.h"

namespace {

// A road of plain segment templates (no physics), and a player manager whose car is an empty
// object that the test moves by hand.
class RoadTest : public ProfileTest {
  protected:
    std::unique_ptr<kv::Engine> engine;
    WorldManager* world = nullptr;

    void SetUp() override {
        ProfileTest::SetUp();
        engine = std::make_unique<kv::Engine>();
        WorldManager::SeedRand(3);
    }
    void TearDown() override {
        engine.reset();
        ProfileTest::TearDown();
    }
    kv::SceneObject* Segment(const std::string& name, bool withParts = true) {
        kv::SceneObject* t = engine->CreateTemplate(name);
        if (withParts) t->AddComponent<PartParametrs>();
        return t;
    }
    // lists: each a list of templates; groups: each a list of list indices.
    void Build(const std::vector<std::vector<kv::SceneObject*>>& lists,
               const std::vector<std::vector<int>>& groups, int depth, bool withPlayer = false) {
        engine->BeginBuild();
        kv::SceneObject* o = engine->CreateObject("WorldManager");
        world = o->AddComponent<WorldManager>();
        for (auto& l : lists) {
            PrefabList pl;
            pl.nazwa = "list";
            for (kv::SceneObject* t : l) pl.lista.push_back({t});
            world->PrefabLists.push_back(pl);
        }
        for (auto& g : groups) world->listaList.push_back({"group", g});
        world->GenerationDepth = depth;
        if (withPlayer) {
            kv::SceneObject* p = engine->CreateObject("PlayerManager");
            auto* pm = p->AddComponent<PlayerManager>();
            pm->carPrefab = engine->CreateTemplate("bare_car");
        }
        engine->EndBuild();
        engine->Tick(1.f / 60);
    }
    std::vector<float> Zs() const {
        std::vector<float> z;
        for (size_t i = 0; i < world->segmets.size(); ++i)
            z.push_back(world->segmets.at(i)->transform().position().z);
        return z;
    }
    static size_t PoolSize(const PartContainer& p) { return p.partsInUse.size() + p.partsDischarged.size(); }
};

TEST_F(RoadTest, LaysFromMinus120AndRecyclesOnceTheCarIs210UnitsPast) {
    kv::SceneObject* a = Segment("a");
    Build({{a}}, {{0}}, 3, true);
    EXPECT_EQ(Zs(), (std::vector<float>{-120, -90, -60, -30}));
    EXPECT_EQ(world->currentNode(), world->segmets.front());
    EXPECT_EQ(PoolSize(world->enviroPrefabsContainers[0]), 4u);

    PlayerManager* pm = PlayerManager::instance();
    ASSERT_TRUE(pm && pm->player);
    EXPECT_FLOAT_EQ(pm->player->transform().position().z, 75);
    pm->player->transform().setPosition({1.25f, 0, 90});
    engine->Tick(1.f / 60);
    EXPECT_EQ(Zs().front(), -120) << "not before the car is past z = 90";
    pm->player->transform().setPosition({1.25f, 0, 90.5f});
    engine->Tick(1.f / 60);
    EXPECT_EQ(Zs(), (std::vector<float>{-90, -60, -30, 0}));
    EXPECT_EQ(PoolSize(world->enviroPrefabsContainers[0]), 4u) << "the recycled segment was reused";

    // At most one segment per frame, however far the car jumped.
    pm->player->transform().setPosition({1.25f, 0, 500});
    engine->Tick(1.f / 60);
    EXPECT_EQ(Zs().front(), -60);
    EXPECT_EQ(world->segmets.size(), 4u);
}

TEST_F(RoadTest, ATemplateTwiceInAListHasOnePoolThatGrowsOnceAndIsReused) {
    kv::SceneObject* a = Segment("a");
    kv::SceneObject* b = Segment("b");
    Build({{a, a, b}}, {{0}}, 2);
    ASSERT_EQ(world->enviroPrefabsContainers.size(), 2u);
    const PartContainer& poolA = world->enviroPrefabsContainers[0];
    EXPECT_EQ(poolA.partsInUse.size(), 2u);
    EXPECT_EQ(PoolSize(poolA), 2u);
    EXPECT_NE(world->segmets.at(0), world->segmets.at(1));
    for (int i = 0; i < 6; ++i) world->moveToNextNode();
    EXPECT_EQ(PoolSize(poolA), 2u) << "a second pass copies nothing";
    EXPECT_EQ(PoolSize(world->enviroPrefabsContainers[1]), 1u);
    EXPECT_EQ(world->segmets.size(), 3u);
    const std::vector<float> z = Zs();
    EXPECT_EQ(z.back() - z.front(), 60);
}

TEST_F(RoadTest, ANewGroupTakesEffectWhenTheCurrentListEnds) {
    kv::SceneObject* a = Segment("a");
    kv::SceneObject* b = Segment("b");
    Build({{a, a, a}, {b}}, {{0}, {1}}, 1);
    EXPECT_EQ(world->currentList(), 0);
    world->currentIndexListaList = 1;  // mid-list
    world->moveToNextNode();           // lays the list's third entry
    EXPECT_EQ(world->currentIndexListaListIter, 0);
    EXPECT_EQ(world->segmets.at(1)->GetComponent<PartParametrs>()->id(), 0);
    world->moveToNextNode();
    EXPECT_EQ(world->currentIndexListaListIter, 1);
    EXPECT_EQ(world->currentList(), 1);
    EXPECT_EQ(world->segmets.at(1)->GetComponent<PartParametrs>()->id(), 1);

    // A request for a group that does not exist keeps the road going on the group it has.
    world->currentIndexListaList = 7;
    world->moveToNextNode();
    EXPECT_EQ(world->currentIndexListaListIter, 1);
    EXPECT_EQ(world->segmets.size(), 2u);
}

TEST_F(RoadTest, ABrokenConfigurationIsLoggedAndLeavesTheRoadEmpty) {
    kv::SceneObject* bare = Segment("no_parts", false);
    Build({{bare}}, {{0}}, 3);
    EXPECT_GE(kv::Log::ErrorCount(), 1);
    EXPECT_NE(kv::Log::LastProblem().find("name of null object in list: no_parts"), std::string::npos);
    EXPECT_FALSE(world->configured());
    EXPECT_TRUE(world->segmets.empty());
    world->moveToNextNode();  // harmless

    kv::Log::ResetCounters();
    engine = std::make_unique<kv::Engine>();
    kv::SceneObject* a = Segment("a");
    Build({{a}}, {{}}, 3);  // a group with no lists
    EXPECT_GE(kv::Log::ErrorCount(), 1);
    EXPECT_TRUE(world->segmets.empty());
}

TEST(PartParametrsId, FirstReadAssignsAndReportsUnknown) {
    kv::Engine engine;
    PartParametrs::ResetCounter();
    kv::SceneObject* o = engine.CreateObject("seg");
    auto* p = o->AddComponent<PartParametrs>();
    EXPECT_EQ(p->id(), -1);
    EXPECT_EQ(p->id(), 0);
    auto* q = engine.CreateObject("seg2")->AddComponent<PartParametrs>();
    EXPECT_EQ(q->id(), -1);
    EXPECT_EQ(q->id(), 1);
    q->setId(5);
    EXPECT_EQ(q->id(), 5);
}

}  // namespace
