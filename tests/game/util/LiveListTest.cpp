#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "game/util/LiveList.h"

using namespace kv;

namespace {
class Listed : public Component, public LiveList<Listed> {
    KV_COMPONENT(Listed)
  public:
    Listed() = default;
    Listed(const Listed& o) : Component(o), LiveList<Listed>(o) {}
};
class ListedMore : public Listed {
    KV_COMPONENT(ListedMore)
};

std::vector<Listed*> Visited() {
    std::vector<Listed*> v;
    Listed::ForEachActive([&](Listed* l) { v.push_back(l); });
    std::sort(v.begin(), v.end());
    return v;
}
std::vector<Listed*> Found(Engine& e) {
    std::vector<Listed*> v = e.FindObjectsOfType<Listed>();
    std::sort(v.begin(), v.end());
    return v;
}
}  // namespace

// The list stands in for a scan of the scene: it must give the same set in every state an
// instance can be in, and forget instances that are gone.
TEST(LiveListTest, VisitsWhatAFindOfTheSceneFinds) {
    Engine engine;
    auto make = [&](const char* name, Transform* parent = nullptr) {
        return engine.CreateObject(name, parent)->AddComponent<Listed>();
    };
    Listed* active = make("active");
    engine.CreateObject("subclass")->AddComponent<ListedMore>();
    make("disabled")->set_enabled(false);
    make("inactive")->gameObject().SetActive(false);
    SceneObject* parent = engine.CreateObject("parent");
    make("under an inactive parent", &parent->transform());
    parent->SetActive(false);
    SceneObject* tmpl = engine.CreateTemplate("template");
    tmpl->AddComponent<Listed>();
    Listed* copy = engine.Instantiate(tmpl)->GetComponent<Listed>();
    Listed* doomed = make("destroy asked");
    Listed* doomedComponent = make("component destroy asked");

    engine.Tick(0.02f);
    engine.Destroy(&doomed->gameObject());
    engine.Destroy(doomedComponent);
    EXPECT_EQ(Visited(), Found(engine));
    EXPECT_EQ(Visited().size(), 3u);  // active, the subclass, the copy
    EXPECT_TRUE(Listed::FirstActive([&](Listed* l) { return l == copy; }) == copy);

    engine.Tick(0.02f);  // the destroys take effect: the instances are deleted
    parent->SetActive(true);
    EXPECT_EQ(Visited(), Found(engine));
    EXPECT_EQ(Visited().size(), 4u);
    engine.DestroyImmediate(&active->gameObject());
    EXPECT_EQ(Visited(), Found(engine));
    EXPECT_EQ(Listed::FirstActive([](Listed*) { return false; }), nullptr);
}
