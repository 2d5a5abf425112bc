#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "game/world/RotateThis.h"
#include "game/world/TranslateThis.h"

namespace {

class RoadsidePropsTest : public ::testing::Test {
  protected:
    std::unique_ptr<kv::Engine> engine = std::make_unique<kv::Engine>();
    // Frames of one physics step each, so that a second is exactly 50 steps.
    void Seconds(float s) {
        for (int i = 0; i < int(s * 50 + 0.5f); ++i) engine->Tick(0.02f);
    }
};

TEST_F(RoadsidePropsTest, RotateThisTurnsInPlaceOrAroundItsCentre) {
    engine->BeginBuild();
    kv::SceneObject* spin = engine->CreateObject("Rotor");
    spin->transform().setPosition({3, 0, 0});
    spin->AddComponent<RotateThis>();
    kv::SceneObject* centre = engine->CreateObject("Centre");
    kv::SceneObject* orbit = engine->CreateObject("Sign");
    orbit->transform().setPosition({10, 1, 0});
    auto* r = orbit->AddComponent<RotateThis>();
    r->center = centre;
    r->speed = 90;
    engine->EndBuild();
    Seconds(1);  // 50 physics steps of 0.02 s
    EXPECT_NEAR(spin->transform().eulerAngles().y, 20, 0.01);
    EXPECT_EQ(spin->transform().position(), kv::Vec3(3, 0, 0));
    // A quarter turn about the world up axis through the centre: +x goes to -z.
    EXPECT_NEAR(orbit->transform().position().x, 0, 1e-3);
    EXPECT_NEAR(orbit->transform().position().z, -10, 1e-3);
    EXPECT_NEAR(orbit->transform().position().y, 1, 1e-4);
    EXPECT_NEAR(orbit->transform().eulerAngles().y, 90, 0.01);
}

TEST_F(RoadsidePropsTest, TranslateThisSlidesToItsTargetAndStartsOver) {
    engine->BeginBuild();
    kv::SceneObject* target = engine->CreateObject("End");
    target->transform().setPosition({0, 0, 10});
    kv::SceneObject* prop = engine->CreateObject("Cart");
    auto* t = prop->AddComponent<TranslateThis>();
    t->target = target;
    engine->EndBuild();
    engine->Tick(1.f / 60);
    struct Case {
        double t;
        float offset, z;
    };
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 5}, Case{1.9, 0, 9.5f}, Case{2.5, 0, 2.5f}, Case{0, 1, 5},
                   Case{4.5, 1, 7.5f}}) {
        t->timeOffset = c.offset;
        EXPECT_NEAR(t->PositionAt(c.t).z, c.z, 1e-4) << c.t << " " << c.offset;
    }
    // No slide at all rather than a position that is not a number.
    t->speed = 0;
    EXPECT_EQ(t->PositionAt(3), kv::Vec3(0));
    t->speed = 5;
    target->transform().setPosition({0, 0, 0});
    EXPECT_EQ(t->PositionAt(3), kv::Vec3(0));
}

TEST_F(RoadsidePropsTest, PropsOnARoadSegmentTravelWithItWhenItIsLaidAgain) {
    engine->BeginBuild();
    kv::SceneObject* segment = engine->CreateObject("Segment");
    kv::SceneObject* end = engine->CreateObject("End", &segment->transform());
    end->transform().setLocalPosition({18, 0, 27});
    kv::SceneObject* tractor = engine->CreateObject("Tractor", &segment->transform());
    tractor->transform().setLocalPosition({18, 0, 5});
    tractor->AddComponent<TranslateThis>()->target = end;
    kv::SceneObject* turbine = engine->CreateObject("Turbine", &segment->transform());
    turbine->transform().setLocalPosition({-30, 0, 12});
    turbine->AddComponent<RotateThis>()->speed = 45;
    engine->EndBuild();
    Seconds(1);
    const float before = tractor->transform().position().z;
    // The road streamer recycles the segment 600 units further on.
    segment->transform().setPosition({0, 0, 600});
    Seconds(1);
    const float after = tractor->transform().position().z;
    EXPECT_NEAR(after - before, 600 + 5, 0.2);  // one more second of sliding at 5 units/s
    EXPECT_NEAR(tractor->transform().position().x, 18, 1e-3);
    EXPECT_NEAR(turbine->transform().position().z, 612, 1e-3);
    EXPECT_NEAR(turbine->transform().eulerAngles().y, 90, 0.05);
}

}  // namespace
