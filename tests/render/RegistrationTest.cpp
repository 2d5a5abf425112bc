// Drawing and sound components read from scene files.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace kv::test {
namespace {

// Builds one scene text that uses the camera, mesh, text, particle and sound components, then
// reads the values back from the live components. Registration comes first, since the loader finds
// types by their names in the text. The same engine and error string then serve two scenes that
// must be refused, one for its mesh and one for its shader.
TEST(RenderRegistrationTest, SceneFilesBuildCamerasMeshesTextParticlesAndSound) {
    RegisterRenderComponents();
    Engine engine;
    std::string err;
    const char* scene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 42, "farClipPlane": 1200, "clearFlags": "Depth",
         "backgroundColor": [0.1, 0.2, 0.3, 1], "rect": [0, 0, 0.5, 1], "cullingMask": 8192}]},
      {"name": "road", "components": [
        {"type": "MeshRenderer", "mesh": {"shape": "Plane", "width": 10, "length": 200, "rows": 40},
         "material": {"name": "asphalt", "shader": "Custom/bend no-lm", "color": [0.3, 0.3, 0.3, 1],
                      "textureScale": [1, 20], "renderQueue": 1990}}]},
      {"name": "shoulder", "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "asphalt"}]},
      {"name": "label", "components": [
        {"type": "TextMesh", "text": "0.99€", "anchor": "MiddleCenter", "fontSize": 20, "color": [1, 0, 0, 1]}]},
      {"name": "wind", "components": [
        {"type": "ParticleSystem", "rateOverTime": 25, "startSpeed": 80, "startColor": [1, 1, 1, 0.75],
         "material": {"shader": "Particles/Additive", "blend": "Additive"}}]},
      {"name": "music", "components": [{"type": "AudioSource", "clip": "music", "loop": true, "volume": 0.5}]}
    ]})";
    ASSERT_TRUE(content::BuildSceneFromText(engine, scene, "test scene", err)) << err;

    Camera* cam = Camera::main();
    // Stops the test here if there is no camera, as the next lines dereference it.
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->fieldOfView, 42);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(cam->rect.width, 0.5f);
    // 8192 is 1 << 13, so this camera draws layer 13 alone.
    EXPECT_EQ(cam->cullingMask, 8192u);

    auto* road = engine.Find("road")->GetComponent<MeshRenderer>();
    auto* shoulder = engine.Find("shoulder")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(road->mesh);
    // A grid has one more line of vertices than cells each way. The 40 rows give 41, and the 11
    // comes from 10 columns, which the scene leaves to the default.
    EXPECT_EQ(road->mesh->vertexCount(), 11u * 41u);
    // The road defines "asphalt" in full and the shoulder, later in the same text, gives just the
    // name. Comparing the pointers shows that no second copy was made.
    EXPECT_EQ(road->sharedMaterial(), shoulder->sharedMaterial());  // one shared material by name
    EXPECT_TRUE(road->sharedMaterial()->shader()->isCurved());
    EXPECT_EQ(road->sharedMaterial()->renderQueue(), 1990);
    EXPECT_EQ(road->sharedMaterial()->mainTextureScale(), Vec2(1, 20));

    auto* label = engine.Find("label")->GetComponent<TextMesh>();
    // The euro sign takes several bytes in UTF-8, so this also checks that text passes through
    // unaltered.
    EXPECT_EQ(label->text(), "0.99€");
    EXPECT_EQ(label->anchor(), TextAnchor::MiddleCenter);
    EXPECT_EQ(label->color(), Color(1, 0, 0, 1));

    auto* wind = engine.Find("wind")->GetComponent<ParticleSystem>();
    // The file's rateOverTime is read back as emissionRate.
    EXPECT_EQ(wind->emissionRate(), 25);
    EXPECT_EQ(wind->sharedMaterial()->blendMode(), BlendMode::Additive);

    auto* music = engine.Find("music")->GetComponent<AudioSource>();
    // Checked before the clip's name is read through it.
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name, "music");
    EXPECT_TRUE(music->loop);

    // A mesh or shader the game does not have refuses the file, naming what was wrong.
    EXPECT_FALSE(content::BuildSceneFromText(
        engine, R"({"objects": [{"name": "x", "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})",
        "bad mesh", err));
    EXPECT_NE(err.find("Teapot"), std::string::npos) << err;
    EXPECT_FALSE(content::BuildSceneFromText(
        engine,
        R"({"objects": [{"name": "y", "components": [{"type": "MeshRenderer", "material": {"shader": "Nope"}}]}]})",
        "bad shader", err));
    // The string still held the Teapot message before this call, so finding Nope proves that a new
    // one was written.
    EXPECT_NE(err.find("Nope"), std::string::npos) << err;
}

}  // namespace
}  // namespace kv::test
