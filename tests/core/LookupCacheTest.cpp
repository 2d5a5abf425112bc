// Lookups the runtime answers from what it remembers (component classes known not to match,
// world rotations) must answer as if worked out afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"

using namespace kv;

namespace {
class Base : public Component {
    KV_COMPONENT(Base)
};
class Derived : public Base {
    KV_COMPONENT(Derived)
};
class Other : public Component {
    KV_COMPONENT(Other)
};
template <int N>
class Filler : public Component {
    KV_COMPONENT(Filler)
};

template <size_t... I>
void AddFillers(SceneObject* o, std::index_sequence<I...>) {
    (o->AddComponent<Filler<int(I)>>(), ...);
}

void ExpectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.f, 1e-5f);
}
}  // namespace

TEST(LookupCacheTest, ComponentLookupsAnswerByEachComponentsOwnClass) {
    Engine engine;
    SceneObject* plain = engine.CreateObject("plain");
    plain->AddComponent<Other>();
    plain->AddComponent<Base>();
    SceneObject* derived = engine.CreateObject("derived");
    derived->AddComponent<Other>();
    Derived* d = derived->AddComponent<Derived>();

    // Misses first: a Base is not a Derived, an Other is neither.
    EXPECT_EQ(plain->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Derived>(), nullptr);
    // Then the classes that are one, as themselves and as their base.
    EXPECT_EQ(derived->GetComponent<Derived>(), d);
    EXPECT_EQ(derived->GetComponent<Base>(), static_cast<Base*>(d));
    EXPECT_NE(plain->GetComponent<Base>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Derived>(), nullptr);
    std::vector<Base*> bases;
    derived->GetComponents<Base>(bases);
    plain->GetComponents<Base>(bases);
    EXPECT_EQ(bases.size(), 2u);

    // More classes missed than the lookup keeps a place for: still found where they are.
    SceneObject* crowd = engine.CreateObject("crowd");
    AddFillers(crowd, std::make_index_sequence<40>{});
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(crowd->GetComponent<Base>(), nullptr);
        EXPECT_NE(crowd->GetComponent<Filler<39>>(), nullptr);
        EXPECT_EQ(engine.FindObjectsOfType<Base>().size(), 2u);
    }
}

TEST(LookupCacheTest, WorldRotationFollowsEveryChangeUpTheChain) {
    Engine engine;
    SceneObject* top = engine.CreateObject("top");
    SceneObject* mid = engine.CreateObject("mid", &top->transform());
    SceneObject* leaf = engine.CreateObject("leaf", &mid->transform());
    Transform& t = top->transform();
    Transform& m = mid->transform();
    Transform& l = leaf->transform();
    const Quat a = AngleAxis(30, kUp), b = AngleAxis(45, kRight), c = AngleAxis(10, kForward);
    m.setLocalRotation(b);
    l.setLocalRotation(c);
    ExpectSameRotation(l.rotation(), b * c);

    t.setLocalRotation(a);  // read before, changed two levels up
    ExpectSameRotation(l.rotation(), a * b * c);
    ExpectSameRotation(m.rotation(), a * b);

    l.setRotation(Quat(1, 0, 0, 0));  // a world rotation set below a turned parent
    ExpectSameRotation(l.rotation(), Quat(1, 0, 0, 0));
    ExpectSameRotation(l.localRotation(), glm::inverse(a * b));

    l.SetParent(&t, true);  // the world rotation stays, the local one changes
    ExpectSameRotation(l.rotation(), Quat(1, 0, 0, 0));
    t.setLocalRotation(Quat(1, 0, 0, 0));
    ExpectSameRotation(l.rotation(), glm::inverse(a));
    l.SetParent(nullptr, false);
    ExpectSameRotation(l.rotation(), l.localRotation());
}
