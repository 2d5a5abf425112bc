// Drawing the scene below the window's size: the frame read back is still the window's full
// size, the scene is where it is at full size (only its edges soften), and the interface over it
// is drawn at full size, its edges as sharp as without scaling.
#include <cstdlib>

#include "DrawFixture.h"

namespace kv::test {
namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Color At(int x, int y) const {  // origin bottom-left
        const uint8_t* p = &px[(size_t(h - 1 - y) * w + x) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    }
};

TEST_F(DrawTest, AScaledSceneFillsTheWholeFrameUnderAFullSizeInterface) {
    const Color blue{0, 0, 1}, red{1, 0, 0}, yellow{1, 1, 0};
    stage->camera->cullingMask = ~(1u << 13);
    stage->Box({-2, 0, 20}, blue, 6);
    stage->Box({3, 1, 20}, red, 2);
    SceneObject* uiObj = stage->engine.CreateObject("UI Camera");
    auto* ui = uiObj->AddComponent<Camera>();
    ui->orthographic = true;
    ui->orthographicSize = 5;
    ui->depth = 1;
    ui->clearFlags = CameraClearFlags::Depth;
    ui->cullingMask = 1u << 13;
    // Straddles the blue box's right edge, so its own edges lie over scene and background.
    auto* button = stage->Box({0.9f, -1.3f, 5}, yellow, 1.5f);
    button->gameObject().layer = 13;

    auto draw = [&](float scale) {
        stage->render->setRenderScaleMode(scale);
        stage->render->DrawFrame();
        Frame f;
        f.px = stage->render->ReadPixels(f.w, f.h);
        return f;
    };
    const Frame full = draw(1), half = draw(0.5f);
    EXPECT_FLOAT_EQ(stage->render->renderScale(), 0.5f);
    ASSERT_EQ(half.w, kWidth);
    ASSERT_EQ(half.h, kHeight);
    ASSERT_EQ(full.px.size(), half.px.size());

    // The scene's shapes in their colours at their places, all over the frame.
    for (const Vec3& p : {Vec3(-2, 0, 20), Vec3(-4, 2, 20), Vec3(3, 1, 20)}) {
        Vec3 s = stage->camera->WorldToScreenPoint(p);
        EXPECT_TRUE(Near(half.At(int(s.x), int(s.y)), full.At(int(s.x), int(s.y))))
            << Str(half.At(int(s.x), int(s.y)));
    }
    EXPECT_TRUE(Near(half.At(2, 2), Stage::kBackground));
    EXPECT_TRUE(Near(half.At(kWidth - 3, kHeight - 3), Stage::kBackground));
    // Only edges differ: a frame that was shifted, cropped or drawn in a corner would differ
    // over whole areas.
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differing += !Near(half.At(x, y), full.At(x, y), 0.15f);
    EXPECT_LT(differing, kWidth * kHeight / 25) << differing << " pixels differ";

    // The interface's edges: one pixel in and one pixel out are exactly as at full size.
    Vec3 lo = ui->WorldToScreenPoint({0.9f - 0.75f, -1.3f - 0.75f, 5});
    Vec3 hi = ui->WorldToScreenPoint({0.9f + 0.75f, -1.3f + 0.75f, 5});
    const int cy = int((lo.y + hi.y) / 2), cx = int((lo.x + hi.x) / 2);
    for (int x : {int(std::ceil(lo.x)) + 1, int(std::floor(hi.x)) - 1})
        EXPECT_TRUE(Near(half.At(x, cy), yellow, 0.02f)) << x << " " << Str(half.At(x, cy));
    for (int y : {int(std::ceil(lo.y)) + 1, int(std::floor(hi.y)) - 1})
        EXPECT_TRUE(Near(half.At(cx, y), yellow, 0.02f)) << y << " " << Str(half.At(cx, y));
    EXPECT_TRUE(Near(half.At(int(std::floor(lo.x)) - 2, cy), blue, 0.02f)) << Str(half.At(int(lo.x) - 2, cy));
    EXPECT_TRUE(Near(half.At(int(std::ceil(hi.x)) + 2, cy), Stage::kBackground, 0.02f));

    // Back at full size the frame is as before: nothing of the scaled target is left over.
    const Frame again = draw(1);
    EXPECT_EQ(again.px, full.px);
}

}  // namespace
}  // namespace kv::test
