#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/world/CurvatureManager.h"
#include "game/world/Kurvature.h"
#include "game/world/WorldBend.h"

namespace {

// The curving vertex shader's displacement, written as the GLSL states it:
//     float a = (wp.z - uCamPos.z) * 0.15 / max(uDist, 0.0001);
//     wp.xyz += uQOffset.xyz * (a * a);
kv::Vec3 ShaderVertex(kv::Vec3 wp, kv::Vec3 camPos, kv::Vec4 q, float dist) {
    float a = (wp.z - camPos.z) * 0.15f / std::max(dist, 0.0001f);
    return wp + kv::Vec3(q) * (a * a);
}

class WorldBendTest : public ::testing::Test {
  protected:
    std::unique_ptr<kv::Engine> engine;
    void SetUp() override {
        kv::Shader::ClearGlobals();
        kv::Random::InitState(5);
        kv::Log::ResetCounters();
        engine = std::make_unique<kv::Engine>();
    }
    void TearDown() override {
        engine.reset();
        kv::Shader::ClearGlobals();
    }
    CurvatureManager* Manager(kv::Vec4 offset = {0, 0, 0, 0}) {
        engine->BeginBuild();
        auto* cm = engine->CreateObject("PlayerManager")->AddComponent<CurvatureManager>();
        cm->offset = offset;
        engine->EndBuild();
        return cm;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Tick(1.f / 60);
    }
};

TEST_F(WorldBendTest, TheBendWandersHalfARangeAtATimeWithinItsLimits) {
    CurvatureManager* cm = Manager();
    Step(1);
    const float first = cm->nextHorizontalCurve;
    ASSERT_TRUE(first == 15 || first == -15) << first;
    // One unit per second: the first target is reached after 15 s and not before.
    Step(14 * 60);
    EXPECT_NEAR(std::fabs(cm->offset.x), 14, 0.05);
    Step(62);
    float lo = 0, hi = 0;
    for (int i = 0; i < 200 * 60; ++i) {
        Step(1);
        lo = std::min(lo, cm->offset.x);
        hi = std::max(hi, cm->offset.x);
        ASSERT_TRUE(std::fmod(cm->nextHorizontalCurve, 15.f) == 0) << cm->nextHorizontalCurve;
    }
    EXPECT_GE(lo, -30);
    EXPECT_LE(hi, 30);
    EXPECT_LT(lo, -10);  // over 200 s it goes both ways
    EXPECT_GT(hi, 10);
    // The shaders read it as a global value, also materials made only now.
    kv::Material late("Custom/bend no-lm");
    EXPECT_EQ(late.GetVector("_QOffset"), cm->offset);
    EXPECT_FLOAT_EQ(late.GetFloat("_Dist"), 30);
}

TEST_F(WorldBendTest, AStoppedOrFrozenBendHoldsStill) {
    CurvatureManager* cm = Manager({4, -5, 0, 0});
    cm->Parameters.ChangeCurveSpeed = 0;  // a wreck is being handled
    Step(120);
    EXPECT_FLOAT_EQ(cm->offset.x, 4);
    cm->Parameters.ChangeCurveSpeed = 1;
    cm->DisableDinamicCurvature = true;
    Step(120);
    EXPECT_FLOAT_EQ(cm->offset.x, 4);
    EXPECT_EQ(kv::Shader::GetGlobalVector("_QOffset"), kv::Vec4(4, -5, 0, 0));
    // Leaving the level leaves the menus straight.
    engine->Destroy(&cm->gameObject());
    Step(1);
    EXPECT_EQ(kv::Shader::GetGlobalVector("_QOffset"), kv::Vec4(0));
}

TEST_F(WorldBendTest, AKurvedObjectSitsWhereTheShaderDrawsTheRoadUnderIt) {
    struct Case {
        kv::Vec4 offset;
        float distance;  // the shaders' _Dist
        kv::Vec3 holder;
    };
    const Case cases[] = {
        {{12, -5, 0, 0}, 30, {1.25f, 5.1f, 100}},  // a = 0.5: moved by a quarter of the offset
        {{-30, -3, 0, 0}, 30, {-3.75f, 0.5f, 260}},
        {{20, -6, 0, 0}, 60, {3.75f, 5.1f, 180}},  // a level with a gentler bend
        {{7, 0, 0, 0}, 30, {0, 1, -20}},           // behind the camera
    };
    engine->BeginBuild();
    kv::SceneObject* camObj = engine->CreateObject("Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<kv::Camera>();
    camObj->transform().setPosition({0, 3, 0});
    kv::SceneObject* holder = engine->CreateObject("CraneNode");
    kv::SceneObject* chest = engine->CreateObject("Chest");
    auto* k = holder->AddComponent<Kurvature>();
    k->kurvedObjects.emplace_back(chest);
    engine->EndBuild();
    Step(1);
    for (const Case& c : cases) {
        kv::Shader::SetGlobalVector("_QOffset", c.offset);
        kv::Shader::SetGlobalFloat("_Dist", c.distance);
        holder->transform().setPosition(c.holder);
        k->Kurve();
        const kv::Vec3 want = ShaderVertex(c.holder, camObj->transform().position(), c.offset, c.distance);
        const kv::Vec3 got = chest->transform().position();
        EXPECT_NEAR(got.x, want.x, 1e-3f) << c.holder.z;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << c.holder.z;
        EXPECT_NEAR(got.z, want.z, 1e-3f) << c.holder.z;
        EXPECT_NEAR(glm::length(got - c.holder),
                    glm::length(WorldBend::Displacement(c.offset, c.holder.z, c.distance)), 1e-3f);
    }
}

TEST_F(WorldBendTest, AKurvatureWithNoDistanceKeepsTheDefaultScale) {
    engine->BeginBuild();
    auto* k = engine->CreateObject("Node")->AddComponent<Kurvature>();
    k->dist = 0;
    engine->EndBuild();
    Step(1);
    EXPECT_TRUE(std::isfinite(k->_meshScale));
    EXPECT_FLOAT_EQ(k->_meshScale, 0.005f);
    EXPECT_EQ(kv::Log::WarningCount(), 1);
}

}  // namespace
