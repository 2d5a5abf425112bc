/*
 * Checks the visual effects in two ways: pure functions (Tiling, TintAt) are called with tables or
 * sweeps of numbers, and components are put on objects in a running engine and read back after
 * some frames. The component tests build their objects between BeginBuild and EndBuild, then step
 * the engine so the effects can act. Several objects share one material there, which shows that an
 * effect changes its own object's copy only.
 */
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/camera/MaterialEffects.h"
#include "game/camera/ParticleManager.h"
#include "game/camera/materialPrority.h"
#include "game/player/RunFixture.h"

namespace {

class EffectsTest : public RunTest {};

TEST_F(EffectsTest, SparksAtEachContactPointRideWithTheCarForASecond) {
    StartRun();
    kv::SceneObject* spark = engine->CreateTemplate("spark");
    engine->BeginBuild();
    auto* particles = engine->CreateObject("ParticleManager")->AddComponent<ParticleManager>();
    particles->sparkPrefab = spark;
    engine->EndBuild();
    kv::SceneObject* car = pm->player.get();
    // Counts only sparks that are children of the car, active and not on their way out, so the
    // count holds whether a finished spark is hidden or destroyed.
    auto sparks = [&] {
        int n = 0;
        for (kv::Transform* c : car->transform().children())
            if (c->gameObject().name == "spark" && c->gameObject().activeSelf() &&
                !c->gameObject().isDestroying())
                ++n;
        return n;
    };
    const kv::Vec3 at = car->transform().position();
    // Two hits with three contact points each give 2 * 3 = 6 sparks, so the second hit does not
    // take over the sparks of the first.
    for (int hit = 0; hit < 2; ++hit)
        for (int p = 0; p < 3; ++p)
            particles->CarHitSparkle(at + kv::Vec3(float(p) - 1, 0.5f, 2), {0, 0, -1});
    EXPECT_EQ(sparks(), 6);
    // The checks fall at 0.5 s and 1.1 s, one on each side of the one-second life.
    StepSeconds(0.5f);
    EXPECT_EQ(sparks(), 6);
    StepSeconds(0.6f);
    EXPECT_EQ(sparks(), 0);
}

TEST(MaterialEffects, TilingFollowsTheObjectsSize) {
    struct Case {
        kv::Vec2 size, pixels;
        bool x, y, autoTile;
        kv::Vec2 want;
    };
    // With autoTile the 4 x 2 object is scaled by its longer side, giving 4/4 = 1 and 2/4 = 0.5.
    // Fixing x alone gives 4/2 = 2. Fixing y alone with a 512 x 256 texture gives 2/4 * 512/256 =
    // 1. A zero size or texture must end in zeros, not in infinities.
    const Case cases[] = {
        {{4, 2}, {512, 512}, false, false, true, {1, 0.5f}},
        {{4, 2}, {512, 512}, true, false, false, {2, 1}},
        {{4, 2}, {512, 256}, false, true, false, {1, 1}},
        {{0, 2}, {512, 512}, false, true, true, {0, 1}},  // a flat object: no division by zero
        {{4, 2}, {0, 0}, true, true, true, {0, 0}},       // no texture size
    };
    for (const Case& c : cases) {
        kv::Vec2 t = ChangeTextureParametrs::Tiling(c.size, c.pixels, c.x, c.y, c.autoTile);
        EXPECT_NEAR(t.x, c.want.x, 1e-6) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(t.y, c.want.y, 1e-6) << c.size.x << "x" << c.size.y;
    }
    float lo = 10, hi = -10;
    // Seven is a little more than 2 * pi, so the sweep covers a full wave. The alpha swings by 1
    // around 0.3, from -0.7 to 1.3, and is not clamped to 0..1.
    for (float t = 0; t < 7; t += 0.001f) {
        lo = std::min(lo, MaterialOpacitySin::TintAt(0, t).a);
        hi = std::max(hi, MaterialOpacitySin::TintAt(0, t).a);
    }
    EXPECT_NEAR(lo, -0.7f, 1e-4);
    EXPECT_NEAR(hi, 1.3f, 1e-4);
    EXPECT_EQ(MaterialOpacitySin::TintAt(1, 0).g, 1);
    EXPECT_EQ(MaterialOpacitySin::TintAt(0, 0).g, 0.2f);
}

TEST_F(EffectsTest, DrawOrderTextureAndLayoutEffectsActOnTheirOwnObject) {
    // One material for all the pieces, so an effect that wrote to it directly would show up on
    // every other piece and in the shared check below.
    auto shared = kv::Material::Create("Unlit/Texture");
    shared->setMainTexture(std::make_shared<kv::Texture>(512, 512));
    // ChangeTranslateFrom depends on whether the number of games is odd, so the count is set
    // before the object is built.
    GameSettings::totalGames() = 7;
    engine->BeginBuild();
    auto piece = [&](const char* name) {
        kv::SceneObject* o = engine->CreateObject(name);
        o->AddComponent<kv::MeshRenderer>()->setSharedMaterial(shared);
        return o;
    };
    piece("Top")->AddComponent<materialPrority>();
    piece("Low")->AddComponent<materialProrityLow>();
    kv::SceneObject* fx = engine->CreateObject("Fx");
    fx->AddComponent<kv::ParticleSystem>();
    fx->AddComponent<materialProrityHigh>();
    kv::SceneObject* tiled = piece("Tiled");
    tiled->transform().setLocalScale({4, 2, 1});
    tiled->AddComponent<ChangeTextureParametrs>()->autoTile = true;
    kv::SceneObject* scroll = piece("Scroll");
    scroll->AddComponent<TillTexture>();
    kv::SceneObject* spot = engine->CreateObject("Spot");
    spot->transform().setLocalPosition({9, 0, 0});
    kv::SceneObject* moved = engine->CreateObject("Moved");
    // With a single source in the list, the place moved to is known to be that of Spot.
    moved->AddComponent<ChangeTranslateFrom>()->source.emplace_back(spot);
    engine->EndBuild();
    Step(1);
    // Reads the material of the object itself, not the shared one, since that is where the effects
    // write.
    auto mat = [&](const char* n) { return engine->Find(n)->GetComponent<kv::Renderer>()->material(); };
    EXPECT_EQ(mat("Top")->renderQueue(), 5002);
    EXPECT_EQ(mat("Low")->renderQueue(), 5001);
    EXPECT_EQ(fx->GetComponent<kv::ParticleSystem>()->material()->renderQueue(), 100);
    EXPECT_EQ(shared->renderQueue(), shared->shader()->renderQueue());  // the shared one is untouched
    // Same numbers as the first Tiling row: an object of 4 x 2 under a 512 x 512 texture.
    EXPECT_NEAR(mat("Tiled")->mainTextureScale().x, 1, 1e-6);
    EXPECT_NEAR(mat("Tiled")->mainTextureScale().y, 0.5f, 1e-6);
    // The offset follows the engine's clock at 0.4 per second, so it is compared with the time
    // reached and not with a fixed number.
    EXPECT_NEAR(mat("Scroll")->mainTextureOffset().x, 0.4f * kv::Time::time(), 1e-5);
    EXPECT_NEAR(mat("Scroll")->mainTextureOffset().y, 0.3f, 1e-6);
    EXPECT_EQ(moved->transform().localPosition(), kv::Vec3(9, 0, 0));  // an odd game

    // On an even count the object ignores its source and stays at the origin.
    GameSettings::totalGames() = 8;
    engine->BeginBuild();
    kv::SceneObject* stays = engine->CreateObject("Stays");
    stays->AddComponent<ChangeTranslateFrom>()->source.emplace_back(spot);
    engine->EndBuild();
    EXPECT_EQ(stays->transform().localPosition(), kv::Vec3(0));
}

}  // namespace
