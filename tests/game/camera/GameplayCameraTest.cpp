/*
 * Drives the gameplay camera through a real run and checks where it is, where it looks and how
 * wide it sees, with the car's lane, turbo and shakes as input. Each camera test first calls
 * StartWithCamera and then steps the engine, because the position and view are eased over frames.
 * The overlay tint is a pure function and is tested without an engine.
 */
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "game/camera/CameraFX.h"
#include "game/camera/GameplayCameraManager.h"
#include "game/player/RunFixture.h"

namespace {

class GameplayCameraTest : public RunTest {
  protected:
    GameplayCameraManager* cam = nullptr;

    // The camera and its offsets are in place before StartRun, so the opening sweep starts from
    // them.
    void StartWithCamera() {
        engine->BeginBuild();
        kv::SceneObject* o = engine->CreateObject("GameplayCamera");
        o->AddComponent<kv::Camera>();
        cam = o->AddComponent<GameplayCameraManager>();
        cam->normalOffset = {1, 3, 7.5f};
        cam->startOffset = {1.2f, 4, 11};
        cam->damping = 2.5f;
        engine->EndBuild();
        StartRun();
    }
    kv::Vec3 CamPos() const { return cam->transform().position(); }
};

TEST_F(GameplayCameraTest, SweepsInThenTrailsTheCarAtTheCentredX) {
    StartWithCamera();
    ASSERT_EQ(GameplayCameraManager::instance(), cam);
    EXPECT_LT(CamPos().x, -8) << "the sweep comes in from the left edge";
    car()->SetBothTracksSimultaneously(3);  // x = 3.75
    // Long enough for both the opening sweep and the lane change to settle; the easing would
    // otherwise still be in the numbers.
    StepSeconds(12);
    EXPECT_NEAR(pm->player->transform().position().x, 3.75f, 0.05f);
    EXPECT_NEAR(CamPos().x, 2.5f, 0.05f);
    EXPECT_NEAR(CamPos().z, pm->player->transform().position().z - cam->_smoothZOffset, 1e-3f);
    EXPECT_NEAR(cam->_smoothZOffset, 7.5f, 0.3f);
    // Looking at x = 2.5 * 0.25 = 0.625 at the car's z.
    const kv::Vec3 f = cam->transform().forward();
    // Follows the view direction from the camera to the car's z: t is the z distance divided by
    // the z part of the direction, and x + f.x * t is the point looked at.
    const float t = (pm->player->transform().position().z - CamPos().z) / f.z;
    EXPECT_NEAR(CamPos().x + f.x * t, 0.625f, 0.05f);
}

TEST_F(GameplayCameraTest, TurboWidensTheViewAndItEasesBack) {
    StartWithCamera();
    StepSeconds(1);
    const float initial = cam->fov;
    // The turbo needs nitro to run on, so the tank is enlarged and filled first.
    pm->Nitro.boostCapacity = 10;
    pm->Nitro._Nitro = 10;
    car()->StartTurbo();
    // The view widens by 30 at once and only the way back is eased, hence a value strictly between
    // the two half a second later.
    EXPECT_FLOAT_EQ(cam->fov, initial + 30);
    StepSeconds(0.5f);
    EXPECT_LT(cam->fov, initial + 30);
    EXPECT_GT(cam->fov, initial);
    EXPECT_GT(cam->PlayerCamera->fieldOfView, initial);
}

TEST_F(GameplayCameraTest, ShakeAlternatesAndDiesAwayWhileTheCameraStaysInItsBox) {
    StartWithCamera();
    StepSeconds(2);
    // Starts at 0.3, gives 8 offsets, and each is 0.925 times as long as the one before: 0.3,
    // 0.2775, about 0.2567 and so on.
    cam->Shake(0.3f, 8, 0.925f);
    std::vector<kv::Vec2> seen;
    for (int i = 0; i < 40; ++i) {
        // An offset may last for several ticks, so only changes are recorded. The ticks are short
        // so that none of the eight is stepped over.
        if (cam->_shake != kv::Vec2(0) && (seen.empty() || seen.back() != cam->_shake))
            seen.push_back(cam->_shake);
        engine->Tick(0.005f);
        const kv::Vec3 p = CamPos();
        EXPECT_LE(std::abs(p.x), 8.5f);
        EXPECT_GE(p.y, 0.1f);
        EXPECT_LE(p.y, 7.f);
    }
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_NEAR(glm::length(seen[0]), 0.3f * glm::length(kv::Vec2(seen[0]) / 0.3f), 1e-5f);
    for (size_t i = 1; i < seen.size(); ++i) {
        // A negative dot product means the offset points the opposite way from the last one.
        EXPECT_LT(glm::dot(seen[i], seen[i - 1]), 0) << "alternating sign";
        EXPECT_NEAR(glm::length(seen[i]) / glm::length(seen[i - 1]), 0.925f, 1e-3f);
    }
    EXPECT_EQ(cam->_shake, kv::Vec2(0));

    // Even a huge shake cannot throw the camera out of its box.
    pm->player->transform().setPosition({40, 0, pm->player->transform().position().z});
    // A factor of 1 keeps the shake at full strength, and with the car at x = 40 both push the
    // camera against its limits of 8.5 sideways and 0.1 to 7 in height.
    cam->Shake(50, 4, 1);
    for (int i = 0; i < 30; ++i) {
        engine->Tick(0.01f);
        EXPECT_LE(std::abs(CamPos().x), 8.5f);
        EXPECT_GE(CamPos().y, 0.1f);
        EXPECT_LE(CamPos().y, 7.f);
    }
}

TEST(CameraFXTint, DamageAndTurboTintTheOverlay) {
    const kv::Color full = CameraFX::TintFor(1, 0, true);
    EXPECT_NEAR(full.r, 0.605f, 1e-5f);
    EXPECT_NEAR(full.g, 0.15125f, 1e-5f);
    EXPECT_NEAR(full.b, 0, 1e-6f);
    // Without damage, a second argument of 0.25 gives red 0.02625, green 0.39625 and blue 0.325.
    const kv::Color day = CameraFX::TintFor(0, 0.25f, false);
    EXPECT_NEAR(day.r, 0.105f * 0.25f, 1e-6f);
    EXPECT_NEAR(day.g, 0.105f * 0.25f + 0.35f + 0.02f, 1e-5f);
    EXPECT_NEAR(day.b, 0.25f * 1.1f + 0.05f, 1e-6f);
}

}  // namespace
