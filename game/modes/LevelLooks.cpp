#include "game/modes/LevelLooks.h"

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/mobs/CollisionLayers.h"
#include "game/mobs/VehicleLooks.h"
#include "game/pickups/ChestType.h"
#include "game/world/PartLevel_ObstacleGeneration.h"
#include "game/world/PartParametrs.h"
#include "game/world/RoadsideProps.h"

namespace {

using kv::Color;
using kv::Vec3;

constexpr float kLength = 30;      // one segment along z
constexpr float kRoadHalf = 5.2f;  // four lanes of 2.5 and a little shoulder
constexpr int kGroups = 4;

// Long pieces are cut along z into this many pieces of at most 5 units, so the world bend can
// curve them.
int Pieces(float length) {
    return std::max(1, int(std::ceil(length / 5.f)));
}

// Scenery gathered into one vertex-coloured mesh per segment.
class Scenery {
  public:
    void Box(const Vec3& c, const Vec3& s, const Color& col) {
        const int pieces = Pieces(s.z);
        float step = s.z / float(pieces);
        for (int i = 0; i < pieces; ++i)
            b_.AddBox({c.x, c.y, c.z - s.z / 2 + step * (float(i) + 0.5f)}, {s.x, s.y, step}, col);
        any_ = true;
    }
    // A box turned about z by `roll` degrees (sloped walls), cut along z as above.
    void RolledBox(const Vec3& c, const Vec3& s, float roll, const Color& col) {
        static const auto unit = kv::Mesh::Box({1, 1, 1});
        const int pieces = Pieces(s.z);
        float step = s.z / float(pieces);
        for (int i = 0; i < pieces; ++i) {
            Vec3 at{c.x, c.y, c.z - s.z / 2 + step * (float(i) + 0.5f)};
            kv::Mat4 m = glm::translate(kv::Mat4(1), at) *
                         glm::rotate(kv::Mat4(1), glm::radians(roll), Vec3(0, 0, 1)) *
                         glm::scale(kv::Mat4(1), Vec3(s.x, s.y, step));
            b_.Add(*unit, m, col);
        }
        any_ = true;
    }
    // An upright cylinder standing on `base`.
    void Post(const Vec3& base, float radius, float height, const Color& col) {
        static const auto unit = kv::Mesh::Cylinder(1, 1, 10);
        kv::Mat4 m = glm::translate(kv::Mat4(1), base + Vec3(0, height / 2, 0)) *
                     glm::scale(kv::Mat4(1), Vec3(radius, height, radius));
        b_.Add(*unit, m, col);
        any_ = true;
    }
    // A cylinder lying across the road (pipes), axis along x.
    void Pipe(const Vec3& c, float radius, float width, const Color& col) {
        b_.AddCylinder(c, radius, width, col, 0, 12);
        any_ = true;
    }
    // A flat tessellated strip on the ground, centred on x, along the whole segment.
    void Strip(float x, float y, float width, const Color& col, int rows = 10) {
        auto plane = kv::Mesh::Plane(width, kLength, std::max(1, int(width / 6)), rows);
        b_.Add(*plane, glm::translate(kv::Mat4(1), Vec3(x, y, kLength / 2)), col);
        any_ = true;
    }
    // A painted mark on the ground: its top face only (the sides of a 2 cm box never show),
    // cut along z like the boxes.
    void Mark(const Vec3& c, float width, float length, const Color& col) {
        Decal(c, width, length, col, Pieces(length));
    }
    // An upright pane facing along x (`facing` +1 or -1): a lit window flat on a wall, one quad
    // where a thin box paid for six faces.
    void Pane(const Vec3& c, float height, float width, float facing, const Color& col) {
        static const auto unit = kv::Mesh::Quad(1, 1);  // faces -z
        kv::Mat4 m = glm::translate(kv::Mat4(1), c) *
                     glm::rotate(kv::Mat4(1), glm::radians(facing > 0 ? -90.f : 90.f), Vec3(0, 1, 0)) *
                     glm::scale(kv::Mat4(1), Vec3(width, height, 1));
        b_.Add(*unit, m, col);
        any_ = true;
    }
    // A flat quad lying on the ground (its texture spans it once), in `rows` along z.
    void Decal(const Vec3& c, float sx, float sz, const Color& col, int rows = 1) {
        auto plane = kv::Mesh::Plane(sx, sz, 1, rows);
        b_.Add(*plane, glm::translate(kv::Mat4(1), c), col);
        any_ = true;
    }
    bool empty() const { return !any_; }
    std::shared_ptr<kv::Mesh> Build(const std::string& name) const { return b_.Build(name); }

  private:
    kv::MeshBuilder b_;
    bool any_ = false;
};

struct Look {
    std::string key;
    Color ground, road, shoulder, laneMark, centreMark, edgeMark;
    // Adds the look's roadside scenery for a group; `glow` takes the parts drawn unlit, `pools`
    // soft pools of light added onto the ground.
    std::function<void(Scenery& solid, Scenery& glow, Scenery& pools, int group, kv::Rng& rng)> dress;
};

// The same layout on every platform: the crane hooks' lanes matter to play.
uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

float Rand(kv::Rng& r, float a, float b) {
    return a + (b - a) * float(r.NextDouble());
}

// Lane lines: dashes between the lanes of one direction, the centre line, the edges.
void RoadMarks(Scenery& s, const Look& look) {
    const float top = 0.022f;  // just above the asphalt
    for (float x : {-2.5f, 2.5f})
        for (float z = 1.5f; z < kLength; z += 7.5f) s.Mark({x, top, z + 1.5f}, 0.14f, 3.f, look.laneMark);
    s.Mark({-0.12f, top, kLength / 2}, 0.1f, kLength, look.centreMark);
    s.Mark({0.12f, top, kLength / 2}, 0.1f, kLength, look.centreMark);
    for (float x : {-kRoadHalf + 0.25f, kRoadHalf - 0.25f})
        s.Mark({x, top, kLength / 2}, 0.14f, kLength, look.edgeMark);
}

// Hazard boards and cones by the edges (the dropping-truck road).
void HazardDressing(Scenery& s, kv::Rng& rng) {
    const Color yellow{0.98f, 0.8f, 0.1f}, black{0.08f, 0.08f, 0.08f}, orange{1.f, 0.45f, 0.05f};
    for (float side : {-1.f, 1.f}) {
        float z = Rand(rng, 3, 9);
        for (; z < kLength - 2; z += 11) {
            float x = side * (kRoadHalf + 1.3f);
            s.Post({x - 0.5f, 0, z}, 0.06f, 1.2f, black);
            s.Post({x + 0.5f, 0, z}, 0.06f, 1.2f, black);
            for (int k = 0; k < 4; ++k)
                s.Box({x - 0.6f + 0.4f * float(k), 1.3f, z}, {0.38f, 0.5f, 0.06f}, k % 2 ? black : yellow);
        }
        for (float c = Rand(rng, 1, 4); c < kLength; c += 6)
            s.Post({side * (kRoadHalf + 0.4f), 0, c}, 0.16f, 0.55f, orange);
    }
}

// Low red and white barrier blocks and nothing tall (the boss road: room for the fight).
void BossDressing(Scenery& s) {
    const Color red{0.85f, 0.1f, 0.08f}, white{0.95f, 0.95f, 0.95f};
    for (float side : {-1.f, 1.f})
        for (int k = 0; k < 10; ++k)
            s.Box({side * (kRoadHalf + 0.6f), 0.35f, 1.5f + 3.f * float(k)}, {0.5f, 0.7f, 2.9f},
                  k % 2 ? red : white);
}

// A gantry crane over the road; returns the lane x of each hook.
std::vector<float> CraneDressing(Scenery& s, kv::Rng& rng, float z) {
    const Color steel{0.95f, 0.72f, 0.08f}, dark{0.2f, 0.2f, 0.22f};
    for (float side : {-1.f, 1.f}) {
        s.Box({side * (kRoadHalf + 1.2f), 4.f, z}, {0.6f, 8.f, 0.6f}, steel);
        s.Box({side * (kRoadHalf + 1.2f), 0.2f, z}, {1.4f, 0.4f, 1.4f}, dark);
    }
    s.Box({0, 8.2f, z}, {2 * kRoadHalf + 3.4f, 0.7f, 0.8f}, steel);
    std::vector<float> hooks;
    int first = rng.Next(0, 4);
    for (int lane : {first, (first + 2) % 4}) {
        float x = float(lane) * 2.5f - 3.75f;
        s.Box({x, 6.6f, z}, {0.05f, 2.6f, 0.05f}, dark);  // the cable
        hooks.push_back(x);
    }
    return hooks;
}

Look Road66() {
    Look l;
    l.key = "road66";
    l.ground = {0.86f, 0.67f, 0.43f};
    l.road = {0.30f, 0.29f, 0.28f};
    l.shoulder = {0.62f, 0.52f, 0.40f};
    l.laneMark = {0.92f, 0.92f, 0.88f};
    l.centreMark = {0.98f, 0.78f, 0.12f};
    l.edgeMark = {0.92f, 0.92f, 0.88f};
    l.dress = [](Scenery& s, Scenery&, Scenery&, int group, kv::Rng& rng) {
        const Color cactus{0.25f, 0.5f, 0.22f}, rock{0.55f, 0.33f, 0.2f}, mesa{0.74f, 0.36f, 0.2f},
            pole{0.35f, 0.24f, 0.15f};
        // Telephone poles on the right, two per segment.
        for (float z : {5.f, 20.f}) {
            s.Post({kRoadHalf + 4.5f, 0, z}, 0.12f, 6.5f, pole);
            s.Box({kRoadHalf + 4.5f, 6.1f, z}, {1.6f, 0.12f, 0.12f}, pole);
        }
        // Mesas far out on both sides.
        for (float side : {-1.f, 1.f}) {
            float x = side * Rand(rng, 45, 70);
            float w = Rand(rng, 12, 24), h = Rand(rng, 8, 18);
            s.Box({x, h / 2, Rand(rng, 8, 22)}, {w, h, Rand(rng, 10, 16)}, mesa);
            s.Box({x, h + 0.6f, Rand(rng, 10, 20)}, {w * 0.7f, 1.2f, 8}, {0.8f, 0.45f, 0.28f});
        }
        if (group == 2) return;  // open ground on the boss road
        int cacti = group == 0 ? 5 : 3;
        for (int i = 0; i < cacti; ++i) {
            float side = rng.Next(0, 2) ? 1.f : -1.f;
            Vec3 at{side * Rand(rng, kRoadHalf + 3, 26), 0, Rand(rng, 1, kLength - 1)};
            float h = Rand(rng, 1.6f, 3.2f);
            s.Post(at, 0.28f, h, cactus);
            s.Box(at + Vec3(0.45f, h * 0.55f, 0), {0.6f, 0.22f, 0.22f}, cactus);
            s.Post(at + Vec3(0.7f, h * 0.55f, 0), 0.16f, h * 0.35f, cactus);
        }
        for (int i = 0; i < 4; ++i) {
            float side = rng.Next(0, 2) ? 1.f : -1.f;
            float r = Rand(rng, 0.4f, 1.4f);
            s.Box({side * Rand(rng, kRoadHalf + 2, 30), r * 0.4f, Rand(rng, 0, kLength)},
                  {r * 1.6f, r * 0.8f, r * 1.3f}, rock);
        }
    };
    return l;
}

Look Night() {
    Look l;
    l.key = "night";
    l.ground = {0.07f, 0.08f, 0.11f};
    l.road = {0.11f, 0.11f, 0.13f};
    l.shoulder = {0.18f, 0.18f, 0.2f};
    l.laneMark = {0.85f, 0.85f, 0.8f};
    l.centreMark = {0.9f, 0.75f, 0.2f};
    l.edgeMark = {0.85f, 0.85f, 0.8f};
    l.dress = [](Scenery& s, Scenery& glow, Scenery& pools, int group, kv::Rng& rng) {
        const Color pole{0.25f, 0.26f, 0.28f}, lamp{1.f, 0.86f, 0.5f}, tower{0.1f, 0.11f, 0.15f},
            window{0.95f, 0.8f, 0.35f}, windowCold{0.55f, 0.8f, 1.f};
        // Street lamps on both sides, arms over the road.
        for (float side : {-1.f, 1.f})
            for (float z : {side < 0 ? 0.f : 15.f}) {
                float x = side * (kRoadHalf + 1.f);
                s.Post({x, 0, z}, 0.1f, 6.f, pole);
                s.Box({x - side * 0.9f, 6.f, z}, {1.8f, 0.1f, 0.12f}, pole);
                glow.Box({x - side * 1.7f, 5.9f, z}, {0.5f, 0.12f, 0.3f}, lamp);
                pools.Decal({x - side * 1.9f, 0.03f, z}, 7.f, 7.f, {0.55f, 0.45f, 0.25f});
            }
        if (group == 2) return;
        // City blocks with lit windows.
        for (float side : {-1.f, 1.f}) {
            float z = Rand(rng, 0, 4);
            while (z < kLength - 4) {
                float depth = Rand(rng, 6, 10), width = Rand(rng, 8, 14), h = Rand(rng, 10, 34);
                float x = side * (Rand(rng, 16, 24) + width / 2);
                s.Box({x, h / 2, z + depth / 2}, {width, h, depth}, tower);
                float face = x - side * width / 2 - side * 0.05f;
                for (float wy = 2.5f; wy < h - 1; wy += 3.f)
                    for (float wz = z + 1.2f; wz < z + depth - 1; wz += 2.2f)
                        if (rng.NextDouble() < 0.55)
                            glow.Pane({face - side * 0.025f, wy, wz}, 1.1f, 1.f, -side,
                                      rng.NextDouble() < 0.8 ? window : windowCold);
                z += depth + Rand(rng, 1, 4);
            }
        }
    };
    return l;
}

Look Drains() {
    Look l;
    l.key = "drains";
    l.ground = {0.38f, 0.39f, 0.40f};
    l.road = {0.46f, 0.47f, 0.48f};
    l.shoulder = {0.30f, 0.33f, 0.34f};
    l.laneMark = {0.9f, 0.9f, 0.9f};
    l.centreMark = {0.9f, 0.9f, 0.9f};
    l.edgeMark = {0.9f, 0.85f, 0.3f};
    l.dress = [](Scenery& s, Scenery&, Scenery&, int group, kv::Rng& rng) {
        const Color wall{0.55f, 0.56f, 0.57f}, lip{0.66f, 0.66f, 0.65f}, water{0.16f, 0.24f, 0.27f},
            pipe{0.22f, 0.22f, 0.22f}, fence{0.3f, 0.32f, 0.3f};
        // Sloped channel walls rising to the banks.
        for (float side : {-1.f, 1.f}) {
            s.Strip(side * (kRoadHalf + 1.2f), 0.004f, 1.6f, water, 6);
            s.RolledBox({side * 10.6f, 3.1f, kLength / 2}, {0.8f, 9.5f, kLength}, side * 38.f, wall);
            s.Box({side * 14.2f, 6.6f, kLength / 2}, {2.4f, 0.5f, kLength}, lip);
            for (float z = 0; z < kLength; z += 3) s.Post({side * 14.6f, 6.85f, z}, 0.05f, 1.2f, fence);
            s.Box({side * 14.6f, 8.f, kLength / 2}, {0.06f, 0.06f, kLength}, fence);
        }
        if (group == 2) return;
        // Outlet pipes in the walls and graffiti patches.
        for (float side : {-1.f, 1.f}) {
            if (rng.NextDouble() < 0.7) s.Pipe({side * 9.4f, 1.4f, Rand(rng, 4, 26)}, 0.8f, 1.2f, pipe);
            const Color paint[] = {{0.85f, 0.2f, 0.5f}, {0.2f, 0.6f, 0.9f}, {0.95f, 0.8f, 0.15f}};
            if (rng.NextDouble() < 0.6)
                s.RolledBox({side * 10.15f, 2.6f, Rand(rng, 5, 25)}, {0.05f, 2.f, Rand(rng, 2, 5)},
                            side * 38.f, paint[rng.Next(0, 3)]);
        }
    };
    return l;
}

const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {Road66(), Night(), Drains()};
    return looks;
}

std::shared_ptr<kv::Material> LookMaterial(const std::string& key, bool glow) {
    std::string name = "level_" + key + (glow ? "_glow" : "");
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create(glow ? "Custom/bend lm emiss" : "Custom/bend no-lm", Color::white());
    m->name = name;
    kv::Material::RegisterNamed(name, m);
    return m;
}

std::shared_ptr<kv::Material> PoolMaterial() {
    const char* name = "level_light_pools";
    if (auto m = kv::Material::FindNamed(name)) return m;
    auto m = kv::Material::Create("Custom/bend glow", Color::white());
    m->name = name;
    m->setMainTexture(kv::Texture::SoftDot(64));
    kv::Material::RegisterNamed(name, m);
    return m;
}

kv::SceneObject* MeshChild(kv::Engine& e, kv::SceneObject* root, const char* name, const Scenery& s,
                           std::shared_ptr<kv::Material> material) {
    kv::SceneObject* o = e.CreateObject(name, &root->transform());
    o->layer = CollisionLayers::Road;
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = s.Build(root->name + "_" + name);
    r->setSharedMaterial(std::move(material));
    return o;
}

kv::SceneObject* BuildSegment(kv::Engine& e, const Look& look, int group, int variant) {
    kv::SceneObject* root = e.CreateTemplate(LevelSegmentName(look.key, group, variant));
    root->layer = CollisionLayers::Road;
    auto* parts = root->AddComponent<PartParametrs>();
    kv::Rng rng(Fnv1a(root->name));

    Scenery surface, solid, glow, pools;
    surface.Strip(0, 0, 2 * kRoadHalf, look.road, 12);
    for (float side : {-1.f, 1.f}) {
        surface.Strip(side * (kRoadHalf + 1.5f), -0.002f, 3.f, look.shoulder, 8);
        surface.Strip(side * (kRoadHalf + 3 + 30), -0.01f, 60.f, look.ground, 8);
    }
    RoadMarks(surface, look);
    look.dress(solid, glow, pools, group, rng);
    if (group == 1) HazardDressing(solid, rng);
    if (group == 2) BossDressing(solid);

    kv::SceneObject* road = MeshChild(e, root, "road", surface, LookMaterial(look.key, false));
    auto* ground = road->AddComponent<kv::BoxCollider>();
    ground->size = {2 * kRoadHalf + 6, 1, kLength};
    ground->center = {0, -0.5f, kLength / 2};

    if (group == 3) {
        // One gantry per segment with two crane-chest hooks, and drums by the edge.
        float z = variant == 0 ? 12.f : 20.f;
        std::vector<float> hooks = CraneDressing(solid, rng, z);
        int n = 0;
        for (float x : hooks) {
            kv::SceneObject* node = e.CreateObject("crane" + std::to_string(n++), &root->transform());
            node->transform().setLocalPosition({x, 5.1f, z});
            auto* gen = node->AddComponent<PartLevel_ObstacleGeneration>();
            gen->type = ChestType::damage_crane;
            parts->obstaclesGenerationNodes.emplace_back(gen);
        }
        kv::SceneObject* drum = e.CreateObject("drum", &root->transform());
        drum->transform().setLocalPosition({(rng.Next(0, 2) ? 1.f : -1.f) * 3.75f, 0.5f, z + 8});
        auto* gen = drum->AddComponent<PartLevel_ObstacleGeneration>();
        gen->type = ChestType::drum;
        parts->obstaclesGenerationNodes.emplace_back(gen);
    }
    if (!solid.empty()) MeshChild(e, root, "scenery", solid, LookMaterial(look.key, false));
    if (!glow.empty()) MeshChild(e, root, "lights", glow, LookMaterial(look.key, true));
    if (!pools.empty()) MeshChild(e, root, "light_pools", pools, PoolMaterial());
    AddRoadsideProps(e, root, look.key, group, variant);
    return root;
}

}  // namespace

std::string LevelSegmentName(const std::string& look, int group, int variant) {
    return "seg_" + look + "_g" + std::to_string(group) + "_v" + std::to_string(variant);
}

int LevelSegmentVariants(int group) {
    return group == 0 ? 3 : 2;
}

void BuildLevelLookTemplates(kv::Engine& engine) {
    kv::TemplateLibrary& lib = kv::TemplateLibrary::Of(engine);
    for (size_t li = 0; li < Looks().size(); ++li)
        for (int group = 0; group < kGroups; ++group)
            for (int v = 0; v < LevelSegmentVariants(group); ++v)
                lib.AddBuilder(LevelSegmentName(Looks()[li].key, group, v), [li, group, v](kv::Engine& e) {
                    return BuildSegment(e, Looks()[li], group, v);
                });
}

namespace {
// An inside-out dome: the colours run from the haze below the horizon up to the zenith.
std::shared_ptr<kv::Mesh> SkyDome(const Color& zenith, const Color& horizon, const Color& haze) {
    const int rings = 14, segs = 24;
    const float radius = 900;
    auto m = std::make_shared<kv::Mesh>();
    m->name = "sky_dome";
    for (int r = 0; r <= rings; ++r) {
        // From 20 degrees below the horizon to straight up, with more rings near the horizon.
        const float u = float(r) / rings;
        const float elev = -0.35f + (1.5708f + 0.35f) * u * u;
        Color c;
        if (elev < 0) {
            c = haze;
        } else if (elev < 0.12f) {
            c = kv::Color::Lerp(haze, horizon, elev / 0.12f);
        } else {
            const float k = std::pow(std::min(1.f, (elev - 0.12f) / 1.2f), 0.6f);
            c = kv::Color::Lerp(horizon, zenith, k);
        }
        for (int sgm = 0; sgm <= segs; ++sgm) {
            const float a = 6.2831853f * float(sgm) / segs;
            m->vertices.push_back(
                Vec3(std::cos(a) * std::cos(elev), std::sin(elev), std::sin(a) * std::cos(elev)) * radius);
            m->normals.push_back(Vec3(0, -1, 0));
            m->uv.push_back({float(sgm) / segs, u});
            m->colors.push_back(c);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int sgm = 0; sgm < segs; ++sgm) {
            uint32_t a = uint32_t(r * (segs + 1) + sgm), b = a + 1, c = a + uint32_t(segs + 1), d = c + 1;
            m->triangles.insert(m->triangles.end(), {a, c, b, b, c, d});
        }
    m->RecalculateBounds();
    return m;
}
}  // namespace

void LevelAtmosphere::Start() {
    sky_ = engine().CreateObject("SkyDome", &transform());
    auto* r = sky_->AddComponent<kv::MeshRenderer>();
    r->mesh = SkyDome(zenithColor, horizonColor, skyColor);
    auto mat = kv::Material::Create("Unlit/Color", Color::white());
    mat->doubleSided = true;
    mat->SetFloat("_Fog", 0);
    // After the opaque world, so only the pixels left uncovered pay for the sky.
    mat->setRenderQueue(kv::RenderQueue::AlphaTest - 50);
    r->setSharedMaterial(mat);
    VehicleLooks::SetNightGlow(lightGlow);
    kv::Shader::SetGlobalColor("_FogColor", skyColor);
    kv::Shader::SetGlobalVector("_FogRange", kv::Vec4(fogStart, fogEnd, 0, 0));
    Apply();
}

void LevelAtmosphere::OnDestroy() {
    // The menu and the loading scene have no fog.
    kv::Shader::SetGlobalVector("_FogRange", kv::Vec4(0));
}

void LevelAtmosphere::LateUpdate() {
    Apply();
}

void LevelAtmosphere::Apply() {
    if (kv::Camera* cam = kv::Camera::main()) {
        cam->clearFlags = kv::CameraClearFlags::SolidColor;
        cam->backgroundColor = skyColor;
        if (sky_) sky_->transform().setPosition(cam->transform().position());
    }
}
