// Drawing components without drawing: cameras' conversions, generated meshes, materials, particles,
// and the null backend's visibility. None of these need a GPU.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DrawFixture.h"
#include "engine/alloc/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextMesh.h"

namespace kv::test {
namespace {

// The tests drive cameras, meshes, materials, text, particles and textures directly and read back
// computed state instead of a drawn frame. Those that need a scene use this fixture, which gives
// each test a fresh stage with no window behind it; the others build what they need on the spot.
// Components are changed first, then advanced by a tick, a simulation step or a getter, and only
// then checked. Shader globals, log counters and the vibration count outlive a single test, so
// tests clear them or compare against an earlier reading.
struct NullStage : ::testing::Test {
    Stage stage{nullptr};
    // Runs after the stage member is constructed. The camera test's numbers rest on this 2:1 size:
    // the factors 400 and 200, the centre at (200, 100), and the square right half.
    void SetUp() override { Screen::SetSize(400, 200); }
};

TEST_F(NullStage, CameraConversionsRoundTripWithYUp) {
    Camera& cam = *stage.camera;
    cam.transform().setPosition({1, 2, 3});
    cam.transform().setEulerAngles({0, 90, 0});  // looking along +x
    // With the turn this is (11, 2, 3), ten units straight ahead, so it must land on the
    // viewport's centre with the distance, 10, in z.
    const Vec3 ahead = cam.transform().position() + cam.transform().forward() * 10.f;

    Vec3 vp = cam.WorldToViewportPoint(ahead);
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.z, 10, 1e-3f);
    EXPECT_GT(cam.WorldToViewportPoint(ahead + Vec3(0, 1, 0)).y, 0.5f);

    // z is the distance in front of the camera, without which a viewport point cannot be turned
    // back into one world point. The corners test the edges of the view, and the uneven (0.25,
    // 0.8) would expose swapped or flipped axes.
    struct Case {
        Vec3 viewport;
    } cases[] = {{{0.5f, 0.5f, 5}}, {{0, 0, 1}}, {{1, 1, 50}}, {{0.25f, 0.8f, 7}}};
    for (const Case& c : cases) {
        Vec3 w = cam.ViewportToWorldPoint(c.viewport);
        Vec3 back = cam.WorldToViewportPoint(w);
        EXPECT_NEAR(back.x, c.viewport.x, 1e-3f);
        EXPECT_NEAR(back.y, c.viewport.y, 1e-3f);
        EXPECT_NEAR(back.z, c.viewport.z, 1e-2f);
        Vec3 s = cam.ViewportToScreenPoint(c.viewport);
        // Screen points are viewport points times the size in pixels: (0.25, 0.8) becomes (100,
        // 160).
        EXPECT_NEAR(s.x, c.viewport.x * 400, 1e-3f);
        EXPECT_NEAR(s.y, c.viewport.y * 200, 1e-3f);
        Vec3 v2 = cam.ScreenToViewportPoint(s);
        EXPECT_NEAR(v2.x, c.viewport.x, 1e-5f);
    }
    // The ray through the centre of the screen runs along the camera's forward axis.
    Ray r = cam.ScreenPointToRay({200, 100, 0});
    EXPECT_NEAR(glm::dot(r.direction, cam.transform().forward()), 1, 1e-4f);
    // A ray through a screen point passes through the world point that projects there.
    Vec3 target{12, 4, 6};
    Vec3 sp = cam.WorldToScreenPoint(target);
    Ray t = cam.ScreenPointToRay(sp);
    // The point of the ray nearest to the target. The dot product is a distance along the ray only
    // while the direction has unit length, so a direction that is not normalised fails here too.
    Vec3 onRay = t.origin + t.direction * glm::dot(target - t.origin, t.direction);
    EXPECT_LT(glm::length(onRay - target), 1e-2f);

    // A camera drawing to the right half of the screen measures viewports against that half.
    cam.rect = {0.5f, 0, 0.5f, 1};
    // Half of 400 by the full 200 is a 200x200 area, hence an aspect of 1.
    EXPECT_NEAR(cam.aspect(), 1.f, 1e-5f);
    // The half starts at x = 200 and is 200 wide, so 300 lies at (300 - 200) / 200 = 0.5.
    EXPECT_NEAR(cam.ScreenToViewportPoint({300, 100, 0}).x, 0.5f, 1e-5f);

    cam.orthographic = true;
    cam.orthographicSize = 5;
    // orthographicSize is half the view's height, so the top edge is 5 above the camera's own y of
    // 2, whatever the depth.
    EXPECT_NEAR(cam.ViewportToWorldPoint({0.5f, 1, 3}).y, 2 + 5, 1e-4f);
}

TEST_F(NullStage, MainCameraIsTheTaggedOneAndCamerasDrawInDepthOrder) {
    SceneObject* o = stage.engine.CreateObject("ui");
    auto* ui = o->AddComponent<Camera>();
    ui->depth = 5;
    stage.camera->depth = 1;
    EXPECT_EQ(Camera::main(), stage.camera);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras().front(), stage.camera);
    // A disabled camera drops out of both the list and the choice of main camera, even though it
    // carries the tag.
    stage.camera->set_enabled(false);
    EXPECT_EQ(Camera::main(), ui);  // none tagged: the first enabled one
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(NullStage, NullBackendMarksWhatACameraSees) {
    auto* ahead = stage.Box({0, 0, 10}, {1, 0, 0});
    auto* behind = stage.Box({0, 0, -10}, {1, 0, 0});
    auto* aside = stage.Box({500, 0, 10}, {1, 0, 0});
    // Visibility is worked out during the tick, so each change below needs another tick before
    // isVisible() is read.
    stage.engine.Tick(0.02f);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(aside->isVisible());
    EXPECT_EQ(stage.render->stats().visibleRenderers, 1);
    ahead->gameObject().SetActive(false);
    // The box was marked visible a tick ago; this checks that the mark is taken back and does not
    // linger on an inactive object.
    stage.engine.Tick(0.02f);
    EXPECT_FALSE(ahead->isVisible());
    // A run that reads no visibility can switch the culling off: nothing is marked then.
    ahead->gameObject().SetActive(true);
    stage.render->nullBackendCulls = false;
    stage.engine.Tick(0.02f);
    EXPECT_FALSE(ahead->isVisible());
    EXPECT_EQ(stage.render->stats().visibleRenderers, 0);
    // The camera is still counted: only the marking of renderers is switched off.
    EXPECT_EQ(stage.render->stats().cameras, 1);
}

// Compares the normal given by each triangle's vertex order with the sum of its vertex normals.
// For (0,0,0), (1,0,0), (0,1,0) the cross product is +z and agrees with normals along +z; with two
// corners swapped it is -z and the dot product turns negative. A failed ASSERT leaves only this
// helper, so the calling test goes on.
void ExpectOutwardWinding(const Mesh& m, const std::string& what) {
    ASSERT_EQ(m.triangles.size() % 3, 0u) << what;
    // Without this an empty mesh would pass, as the loop would check nothing.
    ASSERT_FALSE(m.triangles.empty()) << what;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // Must come before the vertices are read through these indices.
        ASSERT_LT(std::max({a, b, c}), m.vertices.size()) << what;
        Vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // The small negative limit admits triangles with no area, whose cross product is zero, and
        // rounding.
        ASSERT_GE(glm::dot(face, n), -1e-6f) << what << " triangle " << t / 3 << " faces inward";
    }
}

TEST(MeshTest, GeneratedShapesFaceOutwardAndHaveTheirBounds) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        // Full extents, not halves: a cylinder of radius 0.5 and height 2 spans 1 x 2 x 1, and
        // flat shapes have 0 on one axis.
        Vec3 size;
    } cases[] = {
        {"box",
         [] {
             return Mesh::Box({2, 3, 4});
         },
         {2, 3, 4}},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 12); }, {1, 2, 1}},
        {"sphere", [] { return Mesh::Sphere(1, 16, 12); }, {2, 2, 2}},
        {"plane", [] { return Mesh::Plane(10, 40, 4, 20); }, {10, 0, 40}},
        {"quad", [] { return Mesh::Quad(2, 1); }, {2, 1, 0}},
        {"panel", [] { return Mesh::RoundedPanel(4, 2, 0.5f, 4); }, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        auto m = c.make();
        ExpectOutwardWinding(*m, c.name);
        Vec3 s = m->bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(s.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(s.z, c.size.z, 0.02f) << c.name;
    }
    // The road needs rows of vertices to bend: a plane has (segments + 1)^2 of them.
    EXPECT_EQ(Mesh::Plane(10, 40, 4, 20)->vertexCount(), 5u * 21u);
}

TEST(MeshTest, VehiclesAreAssembledLifeSizeOnTheGround) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float minLength;
    } cases[] = {{"car", VehicleShapes::Car(), 3.5f},          {"sports", VehicleShapes::SportsCar(), 3.5f},
                 {"police", VehicleShapes::PoliceCar(), 3.5f}, {"truck", VehicleShapes::Truck(), 6},
                 {"trailer", VehicleShapes::Trailer(), 8},     {"helicopter", VehicleShapes::Helicopter(), 6},
                 {"plane", VehicleShapes::Plane(), 10}};
    for (const Case& c : cases) {
        ExpectOutwardWinding(*c.mesh, c.name);
        // Vehicles lie along z, so their length is the z extent.
        EXPECT_GE(c.mesh->bounds().size().z, c.minLength) << c.name;
        // The lowest point is at y = 0, so a vehicle placed at ground height stands on the ground.
        EXPECT_NEAR(c.mesh->bounds().min().y, 0, 0.05f) << c.name;
        EXPECT_EQ(c.mesh->colors.size(), c.mesh->vertices.size()) << c.name;
    }
    // A mirrored part keeps facing outward.
    MeshBuilder b;
    // Mirroring x turns the corners (0,0,0), (1,0,0), (0,1,0) into an order whose cross product is
    // -z while their normal stays +z. Add has to reverse the order of such triangles, or they
    // would fail the check.
    b.Add(*Mesh::Box(), glm::scale(Mat4(1), Vec3(-1, 1, 1)));
    ExpectOutwardWinding(*b.Build(), "mirrored box");
}

TEST_F(NullStage, RendererMaterialIsAnInstanceAndSharedMaterialIsShared) {
    auto shared = Material::Create("Diffuse", {1, 0, 0});
    auto* a = stage.Add(Mesh::Box(), {0, 0, 5}, shared, "a");
    auto* b = stage.Add(Mesh::Box(), {1, 0, 5}, shared, "b");
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

    // The first call to material() gives this renderer its own instance; sharedMaterial() only
    // reads and makes none.
    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own);  // made once
    own->SetColor("_TintColor", {0, 1, 0, 0.5f});
    // White is the default of a property never set, so the write to the instance did not reach the
    // shared material.
    EXPECT_EQ(shared->GetColor("_TintColor"), Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(own->GetColor("_Color"), Color(1, 0, 0));  // copied from the shared one

    // A copied object shares the original's materials until it asks for its own.
    SceneObject* copy = stage.engine.Instantiate(&b->gameObject());
    auto* cr = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->sharedMaterial(), shared);
    EXPECT_NE(cr->material(), shared.get());
}

TEST(MaterialTest, PropertiesDefaultsAndGlobals) {
    // Globals are shared by the whole process, and values left by another test could hide the
    // defaults checked below.
    Shader::ClearGlobals();
    Material m("Custom/Curved lightmapped");
    EXPECT_TRUE(m.shader()->isCurved());
    EXPECT_EQ(m.GetColor("_Color"), Color::white());
    EXPECT_EQ(m.GetColor("_TintColor"), Color::white());
    EXPECT_EQ(m.GetFloat("_Dist"), 30);
    EXPECT_EQ(m.mainTextureScale(), Vec2(1, 1));
    m.SetTextureOffset("_MainTex2", {0.25f, 0});
    EXPECT_EQ(m.GetTextureOffset("_MainTex2"), Vec2(0.25f, 0));
    m.SetVector("_ChannelFactor", {2, 2, 0, 0});
    EXPECT_EQ(m.GetVector("_ChannelFactor"), Vec4(2, 2, 0, 0));
    m.SetColor("_TintColor", {1, 0.2f, 0, -0.7f});  // out-of-range alpha is kept as set
    EXPECT_FLOAT_EQ(m.GetColor("_TintColor").a, -0.7f);

    Shader::SetGlobalVector("_QOffset", {5, -2, 0, 0});
    Material later("Custom/bend ambient");
    // A material with no value of its own reads the global one; once it sets its own, that wins.
    EXPECT_EQ(later.GetVector("_QOffset"), Vec4(5, -2, 0, 0));
    later.SetVector("_QOffset", {1, 0, 0, 0});
    EXPECT_EQ(later.GetVector("_QOffset"), Vec4(1, 0, 0, 0));
    Shader::ClearGlobals();

    EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry);
    m.setRenderQueue(5002);
    EXPECT_EQ(m.renderQueue(), 5002);
    EXPECT_EQ(Material("Particles/Additive").blendMode(), BlendMode::Additive);

    // Every curving shader name is known and found among the loaded materials.
    ASSERT_EQ(Shader::CurvedShaderNames().size(), 8u);
    for (const auto& n : Shader::CurvedShaderNames()) EXPECT_NE(Shader::Find(n), nullptr) << n;
    auto all = Material::AllLoaded();
    // Materials are listed from construction on, however they are owned: this one lives on the
    // stack.
    EXPECT_NE(std::find(all.begin(), all.end(), &later), all.end());
}

TEST(MaterialTest, UnknownShaderFallsBackAndLogs) {
    Log::ResetCounters();
    Material m("Custom/does not exist");
    EXPECT_EQ(m.shader()->name(), "Diffuse");
    EXPECT_EQ(Log::WarningCount(), 1);
}

TEST(TextTest, Utf8DecodingAndLayoutAnchors) {
    EXPECT_EQ(DecodeUtf8("a€"), (std::vector<uint32_t>{'a', 0x20AC}));
    // Broken sequences become the replacement character instead of eating what follows.
    EXPECT_EQ(DecodeUtf8("\xE2\x82x"), (std::vector<uint32_t>{0xFFFD, 0xFFFD, 'x'}));
    // Decoded naively the two bytes would give 0x2F, a slash. Each byte is replaced on its own
    // instead.
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));  // overlong '/'

    Engine engine;
    auto* t = engine.CreateObject("t")->AddComponent<TextMesh>();
    t->setText("MM");
    float two = t->localBounds().size().x;
    t->setText("MMMM");
    // Widths are compared with each other, so the test does not depend on the font's size.
    EXPECT_NEAR(t->localBounds().size().x, 2 * two, two * 0.2f);
    t->setText("A\nB");
    float lines2 = t->localBounds().size().y;
    t->setText("A");
    EXPECT_GT(lines2, 1.8f * t->localBounds().size().y);
    t->setAnchor(TextAnchor::MiddleCenter);
    EXPECT_NEAR(t->localBounds().center.x, 0, 0.05f);
    t->setAnchor(TextAnchor::UpperRight);
    // The anchor is the text's own origin: anchored at its upper right, the text lies wholly to
    // the left of and below it.
    EXPECT_LE(t->localBounds().max().x, 0.01f);
    EXPECT_LE(t->localBounds().max().y, 0.01f);
}

TEST(TextTest, APreparedTextShowsItsFirstShortLineWithoutAllocating) {
    if (!AllocCounter::Counting()) GTEST_SKIP() << "this build's allocator cannot be counted";
    Engine engine;
    auto* t = engine.CreateObject("t")->AddComponent<TextMesh>();
    t->Prepare();                              // empty, as a hidden panel's line is while the level loads
    const std::string line = "x2 BONUS ~{}|";  // glyphs no other text has asked for yet
    // Counting starts here, after Prepare() and the building of the string, which may both
    // allocate. The bounds are read inside the scope so that layout put off until then is counted
    // as well.
    AllocCounter::Scope scope;
    t->setText(line);
    const Bounds b = t->localBounds();
    EXPECT_EQ(scope.count(), 0);
    EXPECT_GT(b.size().x, 0);
}

TEST_F(NullStage, ParticlesEmitBurstStopAndDie) {
    SceneObject* o = stage.engine.CreateObject("sparks");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->setEmissionRate(10);
    ps->startLifetime = 0.5f;
    ps->startSpeed = 4;
    ps->startColor = {1, 0.5f, 0, 1};
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    // Each step is worth only 10 x 0.02 = 0.2 of a particle, so the fraction has to carry over
    // between steps; rounded per step, nothing would ever be emitted.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.02f);
    EXPECT_EQ(ps->particleCount(), 2);  // 10 per second for 0.2 s
    EXPECT_EQ(ps->particles()[0].color, Color(1, 0.5f, 0, 1));
    EXPECT_GT(glm::length(ps->particles()[0].velocity), 3.9f);

    ps->setEnableEmission(false);
    // Emit() works with emission disabled, which stops only the steady rate: 2 + 25 = 27.
    ps->Emit(25);
    EXPECT_EQ(ps->particleCount(), 27);
    ps->Simulate(0.6f);  // all older than their lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Simulate(1);
    EXPECT_EQ(ps->particleCount(), 0);  // emission off: nothing new

    ps->setEnableEmission(true);
    ps->Stop();
    // Emission is enabled again, so only Stop() keeps this second from producing ten particles.
    ps->Simulate(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->maxParticles = 3;
    // The limit cuts a burst short: with none alive, 3 of the 10 are made.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);

    // A copied emitter has the settings and none of the particles.
    auto* copy = stage.engine.Instantiate(o)->GetComponent<ParticleSystem>();
    // The original holds three particles at this moment, so zero shows they were left out of the
    // copy.
    EXPECT_EQ(copy->particleCount(), 0);
    EXPECT_EQ(copy->emissionRate(), 10);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

TEST(TextureTest, PngFilesLoadBottomRowFirstAndBadFilesFallBack) {
    // A 2x2 image written top row first: red, green over blue, white.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::string path = (std::filesystem::temp_directory_path() / "kv_tex.png").string();
    ASSERT_TRUE(Screenshot::WritePng(path, rgba, 2, 2));
    auto t = Texture::Load(path);
    ASSERT_EQ(t->width(), 2);
    EXPECT_EQ(t->GetPixel(0, 1), Color(1, 0, 0, 1));  // the file's top row is v = 1
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 1, 1));
    std::filesystem::remove(path);

    Log::ResetCounters();
    // The file was removed just above, so loading fails, giving the shared placeholder and one
    // warning.
    auto missing = Texture::Load(path);
    EXPECT_EQ(missing, Texture::Missing());
    EXPECT_EQ(Log::WarningCount(), 1);
    EXPECT_EQ(Texture::LoadContent("../../etc/passwd"), Texture::Missing());
}

TEST(PlatformTest, VibrationAndScreenSettingsWorkWithoutDevices) {
    // The count runs for the whole process, so only the increase is checked; both ways of
    // vibrating add to it.
    int before = Vibration::requestCount();
    Vibration::Vibrate();
    Handheld::Vibrate();
    EXPECT_EQ(Vibration::requestCount(), before + 2);
    Screen::setSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    Screen::SetSize(0, 0);  // a minimised window reports nothing: the last size stays
    EXPECT_GT(Screen::width(), 0);
    Vibration::Shutdown();
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

TEST_F(NullStage, EditingACopiedObjectsMeshLeavesTheOriginalAlone) {
    SceneObject* o = stage.engine.CreateObject("panel");
    auto* f = o->AddComponent<MeshFilter>();
    f->setMesh(Mesh::Quad());
    f->mesh()->vertices[0].x = -5;  // its own copy now
    SceneObject* copy = stage.engine.Instantiate(o);
    auto* cf = copy->GetComponent<MeshFilter>();
    // Instantiating shares even a mesh the original had made its own. The copy's filter must
    // therefore not count it as its own, or the edit below would write -5 over with 7 in both.
    EXPECT_EQ(cf->sharedMesh, f->sharedMesh);
    cf->mesh()->vertices[0].x = 7;
    EXPECT_EQ(f->sharedMesh->vertices[0].x, -5);
}

}  // namespace
}  // namespace kv::test
