/*
 * Draws the star picture in code, switches a star between the picture's two halves through its
 * material's texture offset, and animates a newly lit star with a coroutine. SetUp returns the row
 * to unlit; TurnOnStar lights one star and hands it to Resize; both also rewrite the multiplier
 * line. lastStar and resizeWosStopped carry an unfinished animation over a disable, so that
 * OnEnable can play it again. The template builder at the end creates the objects these methods
 * work on.
 */
#include "game/modes/StarsHardness.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/player/PlayerManager.h"
#include "game/ui/GuiManager.h"
#include "game/ui/InLevelInterface.h"
#include "game/ui/ScreenAnchor.h"

namespace {

// Gives null for a missing star or one without a renderer, so callers need only one check.
kv::Material* StarMaterial(kv::SceneObject* star) {
    if (!star) return nullptr;
    auto* r = star->GetComponent<kv::MeshRenderer>();
    return r ? r->material() : nullptr;
}

// Inside a five-pointed star of outer radius 1 centred on the origin, one point up.
bool InsideStar(float x, float y) {
    constexpr float kPi = 3.14159265f;
    constexpr float inner = 0.42f;
    float px[10], py[10];
    // Ten corners, 36 degrees apart and starting straight up, alternate between the points at
    // radius 1 and the notches at radius 0.42.
    for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + float(i) * kPi / 5;
        float r = (i % 2 == 0) ? 1.f : inner;
        px[i] = r * std::cos(a);
        py[i] = r * std::sin(a);
    }
    bool in = false;
    // Even-odd test: each edge crossed by a ray going right from the point flips the result. j
    // trails i and starts at 9, which closes the outline. An edge counts only if its ends lie on
    // different sides of y, so horizontal edges are skipped and the division never has a zero
    // divisor.
    for (int i = 0, j = 9; i < 10; j = i++) {
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            in = !in;
    }
    return in;
}

// Left half: the unlit star; right half: the lit one.
std::shared_ptr<kv::Texture> TwoStateStarTexture() {
    // Drawn on the first call and then shared by later ones.
    static std::shared_ptr<kv::Texture> tex = [] {
        constexpr int half = 32;
        auto t = std::make_shared<kv::Texture>(half * 2, half, kv::Color{0, 0, 0, 0});
        t->name = "stars_two_state";
        t->wrapMode = kv::TextureWrapMode::Clamp;
        const kv::Color unlit{0.32f, 0.33f, 0.36f, 0.85f};
        const kv::Color lit{1.f, 0.80f, 0.12f, 1.f};
        for (int side = 0; side < 2; ++side)
            for (int y = 0; y < half; ++y)
                for (int x = 0; x < half; ++x) {
                    // Takes the pixel's centre into the range -1 to 1: x = 0 gives -0.96875 and x
                    // = 31 gives 0.96875.
                    float u = (float(x) + 0.5f) / half * 2.f - 1.f;
                    float v = (float(y) + 0.5f) / half * 2.f - 1.f;
                    // The factor 1.08 shrinks the star to leave a clear margin. The 0.06 shifts
                    // it, because its points reach up to 1 but down only to about -0.81; the drawn
                    // star then spans about -0.80 to 0.87 in v.
                    if (InsideStar(u * 1.08f, v * 1.08f + 0.06f))
                        t->SetPixel(side * half + x, y, side ? lit : unlit);
                }
        t->Apply();
        return t;
    }();
    return tex;
}

}  // namespace

std::string StarsHardness::MultiplierText() const {
    return prefix + std::to_string(PlayerManager::Score::ChestMultiplier());
}

// Builds the same text as MultiplierText, but in line_, whose storage is reused from call to call.
// A change to the wording has to be made in both.
void StarsHardness::ShowMultiplier() {
    kv::SceneObject* t = text.get();
    auto* mesh = t ? t->GetComponent<kv::TextMesh>() : nullptr;
    if (!mesh) return;
    char digits[16];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, PlayerManager::Score::ChestMultiplier()).ptr;
    line_.assign(prefix).append(digits, end);
    mesh->setText(line_);
}

// Half the texture's width is shown: offset 0 selects the unlit star, 0.5 the lit one.
void StarsHardness::SetStarTexture(int k, const kv::Vec2& offset) {
    if (k < 0 || k >= int(stars.size())) return;
    if (kv::Material* m = StarMaterial(stars[size_t(k)].get())) {
        m->setMainTextureScale({0.5f, 1.f});
        m->setMainTextureOffset(offset);
    }
}

void StarsHardness::SetUp() {
    // Stopped before the reset, as a Resize still running would overwrite the resting scale on a
    // later frame.
    StopAllCoroutines();
    resizeWosStopped = false;
    ShowMultiplier();
    orgianScale = kv::Vec3(RestingScale);
    for (size_t i = 0; i < stars.size(); ++i) {
        SetStarTexture(int(i), {0, 0});
        if (kv::SceneObject* s = stars[i].get()) s->transform().setLocalScale(orgianScale);
    }
}

// The multiplier line is refreshed even when k names no star, so a negative k updates the text
// alone.
void StarsHardness::TurnOnStar(int k) {
    ShowMultiplier();
    if (k < 0) return;
    if (k >= int(stars.size()) || !stars[size_t(k)]) return;
    SetStarTexture(k, {0.5f, 0});
    // Only one star grows at a time; a newer milestone takes the animation over.
    StopCoroutine("Resize");
    StartCoroutine("Resize", Resize(k));
}

// Uses k as an index unchecked; TurnOnStar has already tested it.
kv::Routine StarsHardness::Resize(int k) {
    lastStar = k;
    // True while the animation is under way, in spite of its name. It is cleared only when the
    // loop finishes, so it stays true if the routine is cut short.
    resizeWosStopped = true;
    float t = 0;
    kv::Handle<kv::SceneObject> star = stars[size_t(k)];
    const kv::Vec3 from = orgianScale * 10.f;
    const kv::Vec3 to = orgianScale * 1.3f;
    if (star) star->transform().setLocalScale(from);
    // Scales linearly from 10 to 1.3 times the resting size: at t = 0.5 the factor is 5.65. The
    // scale is set before t advances, so the last step may land slightly above 1.3. The handle is
    // tested after each wait because the star may have gone in the meantime.
    while (t <= 1) {
        co_await kv::WaitForEndOfFrame();
        if (star) star->transform().setLocalScale(from + (to - from) * t);
        t += kv::Time::deltaTime();
    }
    resizeWosStopped = false;
}

void StarsHardness::Start() {
    // Room for the prefix and the 16 characters of the digit buffer, so that ShowMultiplier can
    // rewrite the line during a run without allocating.
    line_.reserve(prefix.size() + 16);
    if (attachToInterface) AttachToInterface();
}

void StarsHardness::AttachToInterface() {
    GuiManager* gui = GuiManager::instance();
    if (!gui) {
        kv::Log::Warning("StarsHardness",
                         "the level has no interface; the stars stay where the scene put them");
        return;
    }
    kv::Transform& root = gui->transform();
    transform().SetParent(&root, false);
    // Walks the whole tree below the display with an explicit stack. Direct children would not be
    // enough: the template's backing panel hangs under the text object.
    std::vector<kv::Transform*> todo{&transform()};
    while (!todo.empty()) {
        kv::Transform* t = todo.back();
        todo.pop_back();
        t->gameObject().layer = InLevelInterface::TouchLayer;
        for (kv::Transform* c : t->children()) todo.push_back(c);
    }
    // An anchor already on the object is reused and its settings replaced.
    auto* anchor = GetComponent<ScreenAnchor>();
    if (!anchor) anchor = gameObject().AddComponent<ScreenAnchor>();
    anchor->anchor = interfaceAnchor;
    anchor->offset = interfaceOffset;
    anchor->baseScale = 6;
    // Upright, the top edge is taken by the counters and the pause button: the row goes under them.
    anchor->SetPortrait(interfaceAnchor, interfaceOffset + kv::Vec2(0, -3.5f));
    anchor->view = gui->GetComponentInChildren<kv::Camera>(true);
    // Comes last, once the anchor, offsets, scale and view it works from are set.
    anchor->Apply();
}

// Starts the interrupted star again from ten times its size rather than from where it stopped.
void StarsHardness::OnEnable() {
    if (resizeWosStopped) TurnOnStar(lastStar);
}

void StarsHardness::OnDestroy() {
    StopAllCoroutines();
}

void BuildStarsDisplayTemplate(kv::Engine& engine) {
    // This only stores the builder; the objects below are created when it is called.
    kv::TemplateLibrary::Of(engine).AddBuilder("StarsDisplay", [](kv::Engine& e) -> kv::SceneObject* {
        kv::SceneObject* root = e.CreateTemplate("StarsDisplay");
        auto* display = root->AddComponent<StarsHardness>();
        display->attachToInterface = true;
        auto quad = kv::Mesh::Quad(1, 1);
        auto material = kv::Material::Create("Unlit/Transparent");
        material->setMainTexture(TwoStateStarTexture());
        material->setMainTextureScale({0.5f, 1.f});
        material->name = "star";
        // Stars are added in order, so the index in the stars vector is the k that TurnOnStar
        // takes. They sit 0.16 apart, from x = 0 to x = 0.8.
        for (int i = 0; i < StarsHardness::StarCount; ++i) {
            kv::SceneObject* star = e.CreateObject("star" + std::to_string(i), &root->transform());
            star->transform().setLocalPosition({float(i) * 0.16f, 0, 0});
            star->transform().setLocalScale(kv::Vec3(StarsHardness::RestingScale));
            auto* r = star->AddComponent<kv::MeshRenderer>();
            r->mesh = quad;
            r->setSharedMaterial(material);
            display->stars.emplace_back(star);
        }
        kv::SceneObject* label = e.CreateObject("multiplier", &root->transform());
        // Half the row's width, 0.16 * 5 / 2 = 0.4, puts the text under the middle of the stars.
        label->transform().setLocalPosition({0.16f * (StarsHardness::StarCount - 1) / 2, -0.09f, 0});
        auto* tm = label->AddComponent<kv::TextMesh>();
        tm->setCharacterSize(0.05f);
        tm->setAnchor(kv::TextAnchor::UpperCenter);
        tm->setAlignment(kv::TextAlignment::Center);
        tm->setColor(kv::Color{1.f, 0.85f, 0.3f, 1.f});
        display->text = label;
        // A dark backing so the line reads on a bright sky as well as at night.
        kv::SceneObject* back = e.CreateObject("backing", &label->transform());
        back->transform().setLocalPosition({0, -0.03f, 0.01f});
        auto* br = back->AddComponent<kv::MeshRenderer>();
        br->mesh = kv::Mesh::RoundedPanel(0.62f, 0.075f, 0.03f, 3);
        br->setSharedMaterial(
            kv::Material::Create("Unlit/Transparent", kv::Color{0.05f, 0.07f, 0.12f, 0.7f}));
        // The lower sorting order puts the panel behind the text.
        br->sortingOrder = -1;
        return root;
    });
}
