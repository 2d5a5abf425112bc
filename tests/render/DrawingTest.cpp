// What the offscreen renderer puts on screen: place and colour, the bend, text, order, screenshots.
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>

#include "DrawFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextMesh.h"

namespace kv::test {
namespace {

TEST_F(DrawTest, ObjectsAppearWhereTheCameraProjectsThemInTheirColour) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    stage->Box({0, 0, 20}, red, 2);
    stage->Box({4, 0, 20}, green, 1);  // right of centre
    stage->Box({0, 3, 20}, blue, 1);   // above centre
    stage->render->DrawFrame();

    EXPECT_TRUE(Near(stage->Pixel(kWidth / 2, kHeight / 2), red))
        << Str(stage->Pixel(kWidth / 2, kHeight / 2));
    Vec3 g = stage->camera->WorldToScreenPoint({4, 0, 20});
    Vec3 b = stage->camera->WorldToScreenPoint({0, 3, 20});
    EXPECT_GT(g.x, kWidth / 2 + 40);   // +x is to the right on screen
    EXPECT_GT(b.y, kHeight / 2 + 40);  // +y is up, and screen y points up
    EXPECT_TRUE(Near(stage->Pixel(int(g.x), int(g.y)), green)) << Str(stage->Pixel(int(g.x), int(g.y)));
    EXPECT_TRUE(Near(stage->Pixel(int(b.x), int(b.y)), blue)) << Str(stage->Pixel(int(b.x), int(b.y)));
    EXPECT_TRUE(Near(stage->Pixel(5, 5), Stage::kBackground));
    EXPECT_TRUE(Near(stage->Pixel(kWidth - 5, kHeight - 5), Stage::kBackground));
}

TEST_F(DrawTest, NearerObjectsHideFartherOnesAndBehindTheCameraIsNotDrawn) {
    stage->Box({0, 0, 30}, {0, 0, 1}, 4);
    stage->Box({0, 0, 15}, {1, 1, 0}, 1);
    stage->Box({0, 0, -10}, {1, 0, 0}, 30);  // behind the camera, large enough to cover the view
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->Pixel(kWidth / 2, kHeight / 2), {1, 1, 0}));
    Vec3 edge = stage->camera->WorldToScreenPoint({1.7f, 0, 30});
    EXPECT_TRUE(Near(stage->Pixel(int(edge.x), int(edge.y)), {0, 0, 1}));
    EXPECT_TRUE(Near(stage->Pixel(3, 3), Stage::kBackground));
}

TEST_F(DrawTest, BackFacesAreCulledAndMirroredObjectsStillShowTheirFront) {
    auto* front = stage->Add(Mesh::Quad(2, 2), {-2, 0, 20}, Material::Create("Unlit/Color", {0, 1, 0}));
    auto* back = stage->Add(Mesh::Quad(2, 2), {2, 0, 20}, Material::Create("Unlit/Color", {1, 0, 0}));
    back->transform().setEulerAngles({0, 180, 0});
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({-2, 0, 20}), {0, 1, 0}));
    EXPECT_TRUE(Near(stage->PixelAt({2, 0, 20}), Stage::kBackground));

    front->transform().setLocalScale({-1, 1, 1});  // mirrored: the winding flips, the face still shows
    back->sharedMaterial()->doubleSided = true;
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({-2, 0, 20}), {0, 1, 0}));
    EXPECT_TRUE(Near(stage->PixelAt({2, 0, 20}), {1, 0, 0}));
}

TEST_F(DrawTest, CurvedMaterialMovesFarVerticesSidewaysByTheBend) {
    // The bend is global, set before the materials exist: they must follow it.
    const Vec4 bend(40, 0, 0, 0);
    Shader::SetGlobalVector("_QOffset", bend);
    Shader::SetGlobalFloat("_Dist", 30);
    const float z = 60;
    auto curved = stage->Box({0, 0, z}, {1, 0, 1}, 1, "Custom/bend no-lm");
    curved->sharedMaterial()->setShader("Custom/bend lm emiss");  // unlit, so the colour is exact
    stage->Box({0, -3, z}, {0, 1, 1}, 1);                         // not curved: stays put
    stage->render->DrawFrame();

    // a = dz * 0.005 with _Dist 30: the shift is 40 * 0.3^2 = 3.6 units.
    const float a = z * 0.15f / 30.f;
    Vec3 expected = stage->camera->WorldToScreenPoint({bend.x * a * a, 0, z});
    Vec3 unbent = stage->camera->WorldToScreenPoint({0, 0, z});
    EXPECT_GT(expected.x - unbent.x, 20.f);
    EXPECT_TRUE(Near(stage->PixelAt({bend.x * a * a, 0, z}), {1, 0, 1})) << Str(stage->PixelAt({3.6f, 0, z}));
    EXPECT_TRUE(Near(stage->Pixel(int(unbent.x), int(unbent.y)), Stage::kBackground));
    EXPECT_TRUE(Near(stage->PixelAt({0, -3, z}), {0, 1, 1}));

    // A material's own value wins over the global one.
    curved->sharedMaterial()->SetVector("_QOffset", Vec4(0));
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->Pixel(int(unbent.x), int(unbent.y)), {1, 0, 1}));
}

TEST_F(DrawTest, BentObjectsOutsideTheirStraightBoundsAreNotCulled) {
    // Straight, this box is off the left edge; the bend brings it into view.
    Shader::SetGlobalVector("_QOffset", Vec4(120, 0, 0, 0));
    const float z = 60;
    float halfWidth = z * std::tan(glm::radians(15.f)) * float(kWidth) / kHeight;
    stage->Box({-halfWidth - 2, 0, z}, {1, 1, 1}, 1, "Custom/bend lm emiss");
    stage->render->DrawFrame();
    EXPECT_TRUE(stage->InkOf().any());
}

TEST_F(DrawTest, TextMeshPutsInkWhereItsStringIs) {
    SceneObject* o = stage->engine.CreateObject("label");
    o->transform().setPosition({-3, 1, 20});
    auto* text = o->AddComponent<TextMesh>();
    text->setText("Cash 250 €");
    text->setAnchor(TextAnchor::LowerLeft);
    text->setCharacterSize(1);
    text->setFontSize(10);
    stage->render->DrawFrame();

    Ink ink = stage->InkOf();
    ASSERT_TRUE(ink.any());
    Vec3 anchor = stage->camera->WorldToScreenPoint({-3, 1, 20});
    Bounds lb = text->localBounds();
    Vec3 topRight = stage->camera->WorldToScreenPoint(Vec3(-3, 1, 20) + lb.max());
    // Ink starts at the anchor, spans the string to the right and sits above the baseline.
    EXPECT_NEAR(ink.minX, anchor.x, 6);
    EXPECT_NEAR(ink.maxX, topRight.x, 6);
    EXPECT_GE(ink.minY, anchor.y - 8);  // the descender of nothing here: only a little below
    EXPECT_NEAR(ink.maxY, topRight.y, 6);
    EXPECT_GT(ink.maxX - ink.minX, 4 * (ink.maxY - ink.minY));  // a line of text is wide
    EXPECT_TRUE(Font::Default()->HasGlyph(0x20AC));

    // Centre anchoring moves the ink to straddle the object's position.
    text->setAnchor(TextAnchor::MiddleCenter);
    o->transform().setPosition({0, 0, 20});
    stage->render->DrawFrame();
    Ink centred = stage->InkOf();
    EXPECT_NEAR(centred.cx(), kWidth / 2, 4);
    EXPECT_NEAR(centred.cy(), kHeight / 2, 6);
}

TEST_F(DrawTest, TextColourAndEmptyTextDrawAsAsked) {
    SceneObject* o = stage->engine.CreateObject("label");
    o->transform().setPosition({0, 0, 10});
    auto* text = o->AddComponent<TextMesh>();
    text->setText("");
    text->setAnchor(TextAnchor::MiddleCenter);
    stage->render->DrawFrame();
    EXPECT_FALSE(stage->InkOf().any());
    text->setText("███");  // full blocks: solid ink in the text's colour
    text->setColor({0, 1, 0});
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->Pixel(kWidth / 2, kHeight / 2), {0, 1, 0}, 0.1f))
        << Str(stage->Pixel(kWidth / 2, kHeight / 2));
}

TEST_F(DrawTest, TransparentAndAdditiveBlendOverWhatIsBehind) {
    stage->Box({0, 0, 30}, {0.5f, 0, 0}, 6);
    auto glass = Material::Create("Unlit/Transparent", {0, 0, 1, 0.5f});
    stage->Add(Mesh::Quad(2, 2), {-1.2f, 0, 20}, glass);
    auto glow = Material::Create("Unlit/Additive", {0, 0.5f, 0, 1});
    stage->Add(Mesh::Quad(2, 2), {1.2f, 0, 20}, glow);
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({-1.2f, 0, 20}), {0.25f, 0, 0.5f}, 0.05f))
        << Str(stage->PixelAt({-1.2f, 0, 20}));
    EXPECT_TRUE(Near(stage->PixelAt({1.2f, 0, 20}), {0.5f, 0.5f, 0}, 0.05f))
        << Str(stage->PixelAt({1.2f, 0, 20}));
}

TEST_F(DrawTest, OverlayCoversTheViewAndCamerasOnlyDrawTheirLayers) {
    auto* box = stage->Box({0, 0, 20}, {1, 0, 0}, 2);
    box->gameObject().layer = 5;
    stage->camera->cullingMask = ~(1u << 5);
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->Pixel(kWidth / 2, kHeight / 2), Stage::kBackground));
    EXPECT_FALSE(box->isVisible());

    SceneObject* o = stage->engine.CreateObject("flash");
    auto* overlay = o->AddComponent<FullScreenOverlay>();
    overlay->sharedMaterial()->SetColor("_TintColor", {1, 1, 1, 0.5f});
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->Pixel(2, 2), {0.5f, 0.5f, 0.5f}, 0.05f)) << Str(stage->Pixel(2, 2));
}

TEST_F(DrawTest, TexturesAreSampledWithOffsetAndScale) {
    // Left half red, right half green; an offset of half a texture swaps them.
    auto tex = std::make_shared<Texture>(2, 1);
    tex->SetPixel(0, 0, {1, 0, 0});
    tex->SetPixel(1, 0, {0, 1, 0});
    tex->filterMode = FilterMode::Point;
    tex->mipmaps = false;
    auto mat = Material::Create("Unlit/Texture");
    mat->setMainTexture(tex);
    stage->Add(Mesh::Quad(4, 4), {0, 0, 20}, mat);
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({-1, 0, 20}), {1, 0, 0}));
    EXPECT_TRUE(Near(stage->PixelAt({1, 0, 20}), {0, 1, 0}));
    mat->setMainTextureOffset({0.5f, 0});
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({-1, 0, 20}), {0, 1, 0}));
    // Changing the pixels is seen after Apply.
    tex->SetPixel(0, 0, {0, 0, 1});
    tex->Apply();
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({1, 0, 20}), {0, 0, 1}));
}

TEST_F(DrawTest, EitherTextureSlotTintsAloneAndEmptySlotsAndClearDrawsChangeNothing) {
    auto flat = [](const Color& c) { return Texture::FromColor(c); };
    const Color red{1, 0, 0}, yellow{1, 1, 0}, cyan{0, 1, 1};
    struct Case {
        float x;
        std::shared_ptr<Texture> main, second;
        Color expect;
    } cases[] = {
        {-3, flat(red), nullptr, red},
        {-1, nullptr, flat(cyan), cyan},
        {1, nullptr, nullptr, {1, 1, 1}},
        {3, flat(yellow), flat(cyan), {0, 1, 0}},
    };
    std::vector<std::shared_ptr<Material>> mats;
    for (const Case& c : cases) {
        auto mat = Material::Create("Unlit/Texture");
        if (c.main) mat->setMainTexture(c.main);
        if (c.second) mat->SetTexture("_MainTex2", c.second);
        stage->Add(Mesh::Quad(1.6f, 1.6f), {c.x, 0, 20}, mat);
        mats.push_back(mat);
    }
    // A see-through sheet with no alpha over everything leaves it as it is.
    stage->Add(Mesh::Quad(10, 4), {0, 0, 15}, Material::Create("Unlit/Transparent", {0, 0, 1, 0}));
    stage->render->DrawFrame();
    for (const Case& c : cases)
        EXPECT_TRUE(Near(stage->PixelAt({c.x, 0, 20}), c.expect))
            << c.x << " " << Str(stage->PixelAt({c.x, 0, 20}));
    // Textures taken away or given later are seen on the next frame.
    mats[3]->SetTexture("_MainTex2", nullptr);
    mats[2]->SetTexture("_MainTex2", flat(red));
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({3, 0, 20}), yellow)) << Str(stage->PixelAt({3, 0, 20}));
    EXPECT_TRUE(Near(stage->PixelAt({1, 0, 20}), red)) << Str(stage->PixelAt({1, 0, 20}));
}

TEST_F(DrawTest, ScreenshotWritesTheDrawnFrameAsPng) {
    stage->Box({0, 0, 20}, {0, 1, 0}, 4);
    const std::string path = (std::filesystem::temp_directory_path() / "kv_render_shot.png").string();
    std::filesystem::remove(path);
    ASSERT_TRUE(RenderSceneToPng(stage->engine, path, kWidth, kHeight));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const unsigned char* c = data + (size_t(h / 2) * w + w / 2) * 4;
    EXPECT_LT(c[0], 10);
    EXPECT_GT(c[1], 245);
    const unsigned char* corner = data;
    EXPECT_LT(corner[1], 10);
    stbi_image_free(data);
    std::filesystem::remove(path);
}

TEST(ScreenshotTest, SceneWithTheNullBackendIsPhotographedOffscreen) {
    if (!HeadlessContext::Available()) GTEST_SKIP() << "no EGL device; offscreen screenshot skipped";
    Stage stage(nullptr);
    ASSERT_FALSE(stage.render->isDrawing());
    stage.Box({0, 0, 20}, {1, 0, 0}, 4);
    const std::string path = (std::filesystem::temp_directory_path() / "kv_null_shot.png").string();
    ASSERT_TRUE(RenderSceneToPng(stage.engine, path, 96, 64));
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 64);
    EXPECT_GT(data[(size_t(32) * 96 + 48) * 4], 245);
    stbi_image_free(data);
    std::filesystem::remove(path);
    EXPECT_FALSE(Screenshot::Save(path));  // the null backend has nothing to save
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

TEST_F(DrawTest, AnInterfaceCameraDrawsItsLayerOverTheScene) {
    stage->camera->cullingMask = ~(1u << 13);
    stage->Box({0, 0, 20}, {0, 0, 1}, 8);  // fills the middle of the view
    auto* button = stage->Box({0, 0, 20}, {1, 1, 0}, 1);
    button->gameObject().layer = 13;

    SceneObject* uiObj = stage->engine.CreateObject("UI Camera");
    uiObj->transform().setPosition({0, 0, 15});
    auto* ui = uiObj->AddComponent<Camera>();
    ui->depth = 1;
    ui->clearFlags = CameraClearFlags::Depth;
    ui->cullingMask = 1u << 13;
    ui->fieldOfView = 30;
    stage->render->DrawFrame();
    // The button is nearer the interface camera: bigger on screen, and over the scene's box.
    Vec3 edge = ui->WorldToScreenPoint({0.45f, 0, 20});
    EXPECT_TRUE(Near(stage->Pixel(int(edge.x), int(edge.y)), {1, 1, 0}))
        << Str(stage->Pixel(int(edge.x), int(edge.y)));
    Vec3 outside = ui->WorldToScreenPoint({0.8f, 0, 20});
    EXPECT_TRUE(Near(stage->Pixel(int(outside.x), int(outside.y)), {0, 0, 1}));
    EXPECT_EQ(stage->render->stats().cameras, 2);
}

TEST_F(DrawTest, ParticlesDrawAsCameraFacingQuadsWhereTheyAre) {
    SceneObject* o = stage->engine.CreateObject("sparks");
    o->transform().setPosition({3, 0, 20});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->startSpeed = 0;
    ps->startSize = 1.5f;
    ps->startLifetime = 10;
    ps->shapeRadius = 0;
    ps->setEnableEmission(false);
    ps->startColor = {1, 0.5f, 0, 1};
    ps->sharedMaterial()->setMainTexture(Texture::White());
    ps->Emit(1);
    stage->render->DrawFrame();
    Ink ink = stage->InkOf();
    ASSERT_TRUE(ink.any());
    Vec3 at = stage->camera->WorldToScreenPoint({3, 0, 20});
    EXPECT_NEAR(ink.cx(), at.x, 2);
    EXPECT_NEAR(ink.cy(), at.y, 2);
    EXPECT_NEAR(ink.maxX - ink.minX, ink.maxY - ink.minY, 2);  // square, facing the camera
    EXPECT_TRUE(Near(stage->Pixel(int(at.x), int(at.y)), {1, 0.5f, 0}, 0.05f));
    ps->Clear();
    stage->render->DrawFrame();
    EXPECT_FALSE(stage->InkOf().any());
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// Many objects with one mesh and one material are drawn together: each must still be where and
// how its own transform says, mirrored and bent ones included.
TEST_F(DrawTest, ObjectsSharingAMeshAndMaterialEachAppearAtTheirPlace) {
    auto mesh = Mesh::Box();
    auto flat = Material::Create("Unlit/Color", {1, 0.5f, 0});
    std::vector<Vec3> spots;
    for (int x = -3; x <= 3; ++x)
        for (int y = -2; y <= 2; ++y) spots.push_back({x * 2.2f, y * 2.2f, 30});
    for (size_t i = 0; i < spots.size(); ++i) {
        auto* r = stage->Add(mesh, spots[i], flat);
        if (i % 3 == 0) r->transform().setLocalScale({-1.2f, 1, 1});  // mirrored ones form their own run
        if (i % 4 == 0) r->transform().setEulerAngles({0, 30, 0});
    }
    stage->render->DrawFrame();
    EXPECT_LT(stage->render->stats().drawCalls, int(spots.size()));
    for (const Vec3& s : spots) EXPECT_TRUE(Near(stage->PixelAt(s), {1, 0.5f, 0})) << s.x << "," << s.y;
    Vec3 gap = stage->camera->WorldToScreenPoint({1.1f, 1.1f, 28});
    EXPECT_TRUE(Near(stage->Pixel(int(gap.x), int(gap.y)), Stage::kBackground));

    // Bent and lit, the batch follows the bend like a single draw does.
    Shader::SetGlobalVector("_QOffset", {40, 0, 0, 0});
    auto bent = Material::Create("Custom/bend lm emiss", {0, 1, 0});
    for (int i = 0; i < 4; ++i) stage->Add(mesh, {-6.f + i * 4.f, -6, 60}, bent);
    auto lit = Material::Create("Diffuse", {1, 1, 1});
    for (int i = 0; i < 4; ++i) stage->Add(mesh, {-6.f + i * 4.f, 9, 40}, lit);
    stage->Add(Mesh::Box(), {10, 9, 40}, lit);  // alone with its mesh: drawn singly
    stage->render->DrawFrame();
    Color single = stage->PixelAt({10, 9, 39.5f});
    const float shift = 40 * 0.3f * 0.3f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(stage->PixelAt({-6.f + i * 4.f + shift, -6, 60}), {0, 1, 0})) << i;
        Color c = stage->PixelAt({-6.f + i * 4.f, 9, 40 - 0.5f});
        EXPECT_GT(c.r, 0.2f) << i;          // lit faces: ambient plus the sun, never black
        EXPECT_NEAR(c.r, c.g, 0.02f) << i;  // a white material stays grey
        EXPECT_NEAR(c.r, c.b, 0.08f) << i;
        EXPECT_TRUE(Near(c, single, 0.02f)) << Str(c) << " drawn together, " << Str(single) << " alone";
    }
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

TEST_F(DrawTest, AnObjectsOwnMaterialChangesOnlyThatObject) {
    auto mesh = Mesh::Box();
    auto shared = Material::Create("Unlit/Color", {1, 1, 1});
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 5; ++i) boxes.push_back(stage->Add(mesh, {-4.f + 2 * i, 0, 20}, shared));
    boxes[2]->material()->SetColor("_TintColor", {1, 0, 0, 1});
    stage->render->DrawFrame();
    for (int i = 0; i < 5; ++i) {
        Color want = i == 2 ? Color(1, 0, 0) : Color(1, 1, 1);
        EXPECT_TRUE(Near(stage->PixelAt({-4.f + 2 * i, 0, 20}), want))
            << i << " " << Str(stage->PixelAt({-4.f + 2 * i, 0, 20}));
    }
    // Destroying objects mid-run frees what they drew with and leaves the rest in place.
    stage->engine.Destroy(&boxes[0]->gameObject());
    stage->engine.Tick(0.02f);  // drawn once more, then removed at the end of the frame
    stage->render->DrawFrame();
    EXPECT_TRUE(Near(stage->PixelAt({-4, 0, 20}), Stage::kBackground));
    EXPECT_TRUE(Near(stage->PixelAt({0, 0, 20}), {1, 0, 0}));
}

}  // namespace
}  // namespace kv::test
