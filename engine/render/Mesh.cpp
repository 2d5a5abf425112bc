/*
 * Builds triangle meshes in code and keeps their bounds and normals in step with the vertex
 * arrays. The shape functions fill a new mesh through Builder, which appends vertices and settles
 * triangle winding, then hand it to Finish for its name and bounds. MeshBuilder bakes such shapes,
 * moved and coloured, into one mesh, and the vehicle functions are lists of those calls ending in
 * Build. Code that edits the arrays directly has to recalculate or call UploadMeshData afterwards,
 * because the version number is what shows the change.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GpuResources.h"

namespace kv {

// Grows from the current box, so a default Bounds, a point at the origin, keeps the origin inside
// the result. Start from a first real point or box when that is not wanted.
void Bounds::Encapsulate(const Vec3& p) {
    SetMinMax(glm::min(min(), p), glm::max(max(), p));
}
void Bounds::Encapsulate(const Bounds& b) {
    SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}
// Compares the distance from the centre with the half-size on each axis; points exactly on a face
// count as inside.
bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}
// Two boxes overlap when, on all three axes, their centres are no farther apart than the two
// half-sizes together. Touching counts: half-sizes 1 and 1 with centres 2 apart intersect.
bool Bounds::Intersects(const Bounds& b) const {
    Vec3 d = glm::abs(b.center - center);
    Vec3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}
Bounds Bounds::Transformed(const Mat4& m) const {
    // The new half-size is the absolute rotation-scale matrix applied to the old one.
    Vec3 c = Vec3(m * Vec4(center, 1));
    // m[j][i] is column j, row i, so e[i] gathers how far each old half-axis reaches along new
    // axis i. Half-sizes of 1 turned 45 degrees about y give about 0.707 + 0.707 = 1.414 along x
    // and z. The result encloses the turned box, so transforming repeatedly can make it grow.
    Vec3 e{0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * extents[j];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

// Leaves gpu at its zero defaults, since the destructor releases those handles and two meshes must
// not release the same ones. The version also starts afresh at 1.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      vertices(o.vertices),
      normals(o.normals),
      uv(o.uv),
      colors(o.colors),
      triangles(o.triangles),
      bounds_(o.bounds_) {}

Mesh::~Mesh() {
    gpu::ReleaseMesh(gpu.vao, gpu.vbo, gpu.ibo, gpu.generation);
}

// Keeps the name; bounds go back to a zero-size box at the origin.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds_ = {};
    UploadMeshData();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        // Starts from a real vertex rather than from zero, so a mesh lying away from the origin
        // does not get bounds stretched to reach it.
        Vec3 mn = vertices[0], mx = vertices[0];
        for (const Vec3& v : vertices) {
            mn = glm::min(mn, v);
            mx = glm::max(mx, v);
        }
        bounds_.SetMinMax(mn, mx);
    }
    UploadMeshData();
}

void Mesh::RecalculateNormals() {
    // Old normals are discarded and the array is sized to the vertices, so the sums below start at
    // zero and index in step with them.
    normals.assign(vertices.size(), Vec3(0));
    // Testing t + 2 avoids an unsigned underflow on short arrays and ignores one or two leftover
    // indices at the end.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A triangle with an index past the end is skipped whole, before it can read or write
        // outside the arrays.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise from the front in these axes: the plain cross product points outward.
        Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is added unnormalised. Its length is twice the triangle's area, so
        // larger triangles pull the shared normal harder. Vertices at the same place but with
        // different indices stay separate, which keeps a hard edge hard.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float l = glm::length(n);
        // Unused vertices, and those whose triangles cancel out or have no area, would divide by
        // about zero here; they get straight up instead.
        n = l > 1e-8f ? n / l : Vec3(0, 1, 0);
    }
    UploadMeshData();
}

namespace {
constexpr float kPi = 3.14159265358979f;

// Appends to a mesh it holds by reference, so that mesh must outlive it. Positions, normals and uv
// are pushed together, which keeps the three arrays the same length; colours stay empty.
struct Builder {
    Mesh& m;
    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return uint32_t(m.vertices.size() - 1);
    }
    // A triangle facing `facing` (the outward side), whatever order its corners come in.
    void Tri(uint32_t a, uint32_t b, uint32_t c, const Vec3& facing) {
        // With the winding used here the cross product has to point the same way as facing; if it
        // points against it, swapping two corners turns the triangle over. Callers can therefore
        // list corners in either order. The vertices must already be in the mesh.
        Vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (glm::dot(n, facing) < 0) std::swap(b, c);
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
    // Four corners in order around the quad.
    void Quad(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& n,
              const Vec2& t0 = {0, 0}, const Vec2& t1 = {0, 1}, const Vec2& t2 = {1, 1},
              const Vec2& t3 = {1, 0}) {
        // Four new vertices per quad, never shared with a neighbour, so each quad keeps its own
        // flat normal. The split runs along the p0 to p2 diagonal.
        uint32_t a = Vertex(p0, n, t0), b = Vertex(p1, n, t1), c = Vertex(p2, n, t2), d = Vertex(p3, n, t3);
        Tri(a, b, c, n);
        Tri(a, c, d, n);
    }
};

// Last step of each generated shape. Without it the bounds would remain a zero-size box at the
// origin, whatever the vertices are.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    Vec3 h = size * 0.5f;
    // Each face: normal, and two axes spanning it.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                              {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        // n, u and v each have one non-zero component, so multiplying by h picks the half-size on
        // that axis. For size (2, 4, 6) the +x face has c = (1, 0, 0), du = (0, 0, 3) and dv = (0,
        // 2, 0). Six faces give 24 vertices and 12 triangles.
        Vec3 c = n * h, du = u * h, dv = v * h;
        b.Quad(c - du - dv, c - du + dv, c + du + dv, c + du - dv, n);
    }
    return Finish(m, "Box");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    // Three is the least that encloses a volume. With two, d0 and d1 would be opposite and mid
    // below would normalise a zero vector.
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    float hy = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        // Angles come from the index rather than a running sum, so rounding does not build up
        // round the circle.
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        // Side: smooth normals.
        uint32_t s0 = b.Vertex(d0 * radius + Vec3(0, -hy, 0), d0, {u0, 0});
        uint32_t s1 = b.Vertex(d0 * radius + Vec3(0, hy, 0), d0, {u0, 1});
        uint32_t s2 = b.Vertex(d1 * radius + Vec3(0, hy, 0), d1, {u1, 1});
        uint32_t s3 = b.Vertex(d1 * radius + Vec3(0, -hy, 0), d1, {u1, 0});
        Vec3 mid = glm::normalize(d0 + d1);
        b.Tri(s0, s1, s2, mid);
        b.Tri(s0, s2, s3, mid);
        // Caps.
        for (float sy : {1.f, -1.f}) {
            Vec3 n(0, sy, 0);
            // Caps need their own vertices because their normals point along y, not outward. Each
            // segment adds one wedge per cap, with uv laid out as a disc around (0.5, 0.5).
            uint32_t c = b.Vertex({0, sy * hy, 0}, n, {0.5f, 0.5f});
            uint32_t p =
                b.Vertex(d0 * radius + Vec3(0, sy * hy, 0), n, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
            uint32_t q =
                b.Vertex(d1 * radius + Vec3(0, sy * hy, 0), n, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
            b.Tri(c, p, q, n);
        }
    }
    return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    // Both loops include their end value. The extra column repeats the first one with u = 1
    // instead of 0, so the texture closes at the seam. The defaults give 13 rows of 17, or 221
    // vertices.
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * r / rings;  // from the top
        for (int s = 0; s <= segments; ++s) {
            float th = 2 * kPi * s / segments;
            Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            b.Vertex(n * radius, n, {float(s) / segments, 1 - float(r) / rings});
        }
    }
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and a + 1 are neighbours on the upper row, c and c + 1 the ones right below them.
            uint32_t a = r * row + s, c = a + row;
            Vec3 out = m->normals[a] + m->normals[a + 1] + m->normals[c] + m->normals[c + 1];
            // At a pole a whole row falls on one point, so one triangle of each cell there has no
            // area. The top row skips this one and the bottom row skips the next.
            if (r != 0) b.Tri(a, a + 1, c, out);
            if (r != rings - 1) b.Tri(a + 1, c + 1, c, out);
        }
    return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float length, int xSegments, int zSegments) {
    xSegments = std::max(1, xSegments);
    zSegments = std::max(1, zSegments);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    const Vec3 up(0, 1, 0);
    for (int z = 0; z <= zSegments; ++z)
        for (int x = 0; x <= xSegments; ++x) {
            // u and v run from 0 to 1 and are shifted by a half to centre the sheet; v grows with
            // z.
            float u = float(x) / xSegments, v = float(z) / zSegments;
            b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * length}, up, {u, v});
        }
    int row = xSegments + 1;
    for (int z = 0; z < zSegments; ++z)
        for (int x = 0; x < xSegments; ++x) {
            // Index of the cell's corner at low x and low z; adding row steps to the next z. Cells
            // share vertices, so 10 by 10 segments give 121 vertices and 200 triangles.
            uint32_t a = z * row + x;
            b.Tri(a, a + row, a + row + 1, up);
            b.Tri(a, a + row + 1, a + 1, up);
        }
    return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    float hx = width * 0.5f, hy = height * 0.5f;
    b.Quad({-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {0, 0, -1});
    return Finish(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::RoundedPanel(float width, float height, float cornerRadius, int cornerSegments) {
    cornerSegments = std::max(1, cornerSegments);
    // A radius above half the shorter side would make the corner arcs cross. At exactly half, that
    // side becomes a full semicircle.
    float r = std::clamp(cornerRadius, 0.f, std::min(width, height) * 0.5f);
    auto m = std::make_shared<Mesh>();
    Builder b{*m};
    const Vec3 n(0, 0, -1);
    float hx = width * 0.5f, hy = height * 0.5f;
    auto uvOf = [&](float x, float y) { return Vec2(x / width + 0.5f, y / height + 0.5f); };
    // The outline, counter-clockwise from the right edge, as a fan around the centre.
    std::vector<Vec2> rim;
    const Vec2 centres[4] = {{hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}, {hx - r, -hy + r}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= cornerSegments; ++i) {
            // Corner c covers the quarter turn starting at c times 90 degrees, matching the order
            // of centres. Both ends of each arc are included, and the straight edges arise from
            // joining one arc's end to the next arc's start. Four segments give 20 rim points.
            float a = kPi * 0.5f * (c + float(i) / cornerSegments);
            rim.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * r);
        }
    uint32_t centre = b.Vertex({0, 0, 0}, n, uvOf(0, 0));
    uint32_t first = uint32_t(m->vertices.size());
    for (const Vec2& p : rim) b.Vertex({p.x, p.y, 0}, n, uvOf(p.x, p.y));
    uint32_t count = uint32_t(rim.size());
    for (uint32_t i = 0; i < count; ++i) {
        // The modulo joins the last rim point back to the first.
        uint32_t a = first + i, c = first + (i + 1) % count;
        // Rim points coincide when the radius is 0, or where arcs meet at the largest radius.
        // Those slivers have no area and are left out.
        if (glm::length(m->vertices[a] - m->vertices[c]) < 1e-6f) continue;
        b.Tri(centre, a, c, n);
    }
    return Finish(m, "RoundedPanel");
}

// Bakes one part into the mesh. A normal, uv and colour is pushed for every vertex even if the
// part lacks them, so the arrays stay parallel across parts with different data.
void MeshBuilder::Add(const Mesh& part, const Mat4& placement, const Color& color) {
    // Must be read before any vertex is added: the part's indices count from 0 and are shifted by
    // this.
    uint32_t base = uint32_t(mesh_.vertices.size());
    // Normals need the inverse transpose to stay perpendicular under uneven scaling, as when
    // AddBox stretches a cube. Their w of 0 keeps translation out, and the length is restored
    // afterwards. The placement must be invertible.
    Mat4 nm = glm::transpose(glm::inverse(placement));
    // A negative determinant means the placement mirrors the part, which reverses its winding; two
    // indices are swapped below to turn the triangles back.
    bool mirrored = glm::determinant(Mat4(placement)) < 0;
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        mesh_.vertices.push_back(Vec3(placement * Vec4(part.vertices[i], 1)));
        Vec3 n = i < part.normals.size() ? Vec3(nm * Vec4(part.normals[i], 0)) : Vec3(0, 1, 0);
        float l = glm::length(n);
        mesh_.normals.push_back(l > 1e-8f ? n / l : Vec3(0, 1, 0));
        mesh_.uv.push_back(i < part.uv.size() ? part.uv[i] : Vec2(0));
        Color c = i < part.colors.size() ? part.colors[i] : Color::white();
        mesh_.colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
    }
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        uint32_t a = base + part.triangles[t], b = base + part.triangles[t + 1],
                 c = base + part.triangles[t + 2];
        if (mirrored) std::swap(b, c);
        mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
    }
}

void MeshBuilder::AddBox(const Vec3& center, const Vec3& size, const Color& color) {
    // One unit cube is built on first use and shared by later calls; Add only reads it.
    static const std::shared_ptr<Mesh> unit = Mesh::Box();
    // The scale applies first, about the cube's own centre, and then the move. Centre y 0.55 with
    // height 0.6 spans 0.25 to 0.85.
    Add(*unit, glm::scale(glm::translate(Mat4(1), center), size), color);
}

void MeshBuilder::AddCylinder(const Vec3& center, float radius, float width, const Color& color, int axis,
                              int segments) {
    auto cyl = Mesh::Cylinder(radius, width, segments);
    // The cylinder is made along y. Axis 0 lays it along x and axis 2 along z; other values leave
    // it upright. The rotation is multiplied after the translation, so it turns about the
    // cylinder's own centre.
    Mat4 m = glm::translate(Mat4(1), center);
    if (axis == 0) m = glm::rotate(m, kPi * 0.5f, Vec3(0, 0, 1));
    if (axis == 2) m = glm::rotate(m, kPi * 0.5f, Vec3(1, 0, 0));
    Add(*cyl, m, color);
}

// Copies the assembled mesh, so the builder can go on adding parts without changing what was
// returned. Add does not update bounds, so they are computed here.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    auto m = std::make_shared<Mesh>(mesh_);
    m->name = std::move(name);
    m->RecalculateBounds();
    return m;
}

namespace VehicleShapes {
namespace {
const Color kTyre{0.08f, 0.08f, 0.08f}, kGlass{0.15f, 0.2f, 0.3f}, kLight{1, 0.95f, 0.7f},
    kRear{0.8f, 0.05f, 0.05f};

void Wheels(MeshBuilder& b, float halfTrack, float frontZ, float rearZ, float r, int pairsRear = 1) {
    for (float x : {-halfTrack, halfTrack}) {
        b.AddCylinder({x, r, frontZ}, r, 0.25f, kTyre, 0, 12);
        for (int i = 0; i < pairsRear; ++i)
            b.AddCylinder({x, r, rearZ - i * (2.2f * r)}, r, 0.25f, kTyre, 0, 12);
    }
}
}  // namespace

std::shared_ptr<Mesh> Car(const Color& body) {
    MeshBuilder b;
    b.AddBox({0, 0.55f, 0}, {1.8f, 0.6f, 4.2f}, body);
    // The glass block starts at 0.85, the top of the body, and ends at 1.35, where the roof slab
    // overlaps it by 0.01.
    b.AddBox({0, 1.1f, -0.3f}, {1.6f, 0.5f, 2.0f}, kGlass);
    b.AddBox({0, 1.37f, -0.3f}, {1.5f, 0.06f, 1.8f}, body);
    // The body ends at z = 2.1 and the lamps reach 2.12, so their front faces show just ahead of
    // it.
    b.AddBox({-0.6f, 0.6f, 2.11f}, {0.35f, 0.15f, 0.02f}, kLight);
    b.AddBox({0.6f, 0.6f, 2.11f}, {0.35f, 0.15f, 0.02f}, kLight);
    b.AddBox({0, 0.65f, -2.11f}, {1.5f, 0.12f, 0.02f}, kRear);
    Wheels(b, 0.85f, 1.35f, -1.35f, 0.35f);
    return b.Build("Car");
}

std::shared_ptr<Mesh> SportsCar(const Color& body) {
    MeshBuilder b;
    b.AddBox({0, 0.45f, 0}, {1.9f, 0.45f, 4.4f}, body);
    b.AddBox({0, 0.85f, -0.5f}, {1.5f, 0.38f, 1.6f}, kGlass);
    b.AddBox({0, 0.8f, -2.0f}, {1.8f, 0.08f, 0.4f}, body);  // spoiler
    b.AddBox({-0.65f, 0.5f, 2.21f}, {0.4f, 0.1f, 0.02f}, kLight);
    b.AddBox({0.65f, 0.5f, 2.21f}, {0.4f, 0.1f, 0.02f}, kLight);
    // At 0.9 plus half a tyre width, the wheels reach x = 1.025, outside the body's 0.95.
    Wheels(b, 0.9f, 1.45f, -1.4f, 0.33f);
    return b.Build("SportsCar");
}

std::shared_ptr<Mesh> PoliceCar() {
    MeshBuilder b;
    Color white{0.95f, 0.95f, 0.95f}, dark{0.05f, 0.05f, 0.1f};
    b.AddBox({0, 0.55f, 0}, {1.8f, 0.6f, 4.4f}, white);
    // Slightly wider than the body (1.82 against 1.8), so the dark panel shows on both sides
    // instead of sharing a plane with it.
    b.AddBox({0, 0.4f, 0}, {1.82f, 0.25f, 2.0f}, dark);
    b.AddBox({0, 1.1f, -0.3f}, {1.6f, 0.5f, 2.0f}, kGlass);
    b.AddBox({0, 1.1f, -0.3f}, {1.62f, 0.45f, 0.08f}, white);  // the pillar between the windows
    b.AddBox({0, 1.37f, -0.3f}, {1.5f, 0.06f, 1.8f}, white);
    b.AddBox({0, 0.4f, 2.25f}, {1.7f, 0.16f, 0.12f}, dark);
    b.AddBox({0, 0.4f, -2.25f}, {1.7f, 0.16f, 0.12f}, dark);
    // The light blocks rest on the roof top at y = 1.40, with a gap of 0.1 between them.
    b.AddBox({-0.35f, 1.47f, -0.2f}, {0.6f, 0.14f, 0.3f}, {0.1f, 0.2f, 1.f});
    b.AddBox({0.35f, 1.47f, -0.2f}, {0.6f, 0.14f, 0.3f}, {1.f, 0.1f, 0.1f});
    Wheels(b, 0.85f, 1.4f, -1.4f, 0.35f);
    return b.Build("PoliceCar");
}

std::shared_ptr<Mesh> Truck(const Color& cab) {
    MeshBuilder b;
    const Color dark{0.12f, 0.12f, 0.13f}, chrome{0.7f, 0.72f, 0.75f};
    const Color shade{cab.r * 0.7f, cab.g * 0.7f, cab.b * 0.7f};
    // The cab: a box with a roof fairing, a windscreen and side windows, a grille and bumper.
    b.AddBox({0, 1.5f, 3.2f}, {2.4f, 2.2f, 2.2f}, cab);
    b.AddBox({0, 2.75f, 3.0f}, {2.3f, 0.3f, 1.7f}, shade);
    b.AddBox({0, 2.0f, 4.31f}, {2.1f, 0.9f, 0.02f}, kGlass);
    // x carries the side's sign, so scaling it moves a part outward or inward alike on both sides:
    // mirrors at about 1.31, tanks at about 1.03.
    for (float x : {-1.21f, 1.21f}) {
        b.AddBox({x, 2.0f, 3.55f}, {0.02f, 0.75f, 1.0f}, kGlass);
        b.AddBox({x * 1.08f, 2.0f, 4.1f}, {0.06f, 0.35f, 0.12f}, dark);  // mirrors
        b.AddBox({x * 0.85f, 0.85f, 1.2f}, {0.4f, 0.45f, 1.2f}, chrome);  // fuel tanks
    }
    b.AddBox({0, 1.15f, 4.32f}, {1.3f, 0.6f, 0.03f}, dark);  // grille
    b.AddBox({0, 0.62f, 4.35f}, {2.4f, 0.25f, 0.12f}, dark);  // bumper
    b.AddBox({0, 0.75f, 0}, {2.2f, 0.3f, 8.0f}, {0.2f, 0.2f, 0.2f});
    b.AddBox({-0.8f, 0.9f, 4.31f}, {0.3f, 0.2f, 0.02f}, kLight);
    b.AddBox({0.8f, 0.9f, 4.31f}, {0.3f, 0.2f, 0.02f}, kLight);
    Wheels(b, 1.05f, 3.0f, -1.5f, 0.5f, 2);
    return b.Build("Truck");
}

std::shared_ptr<Mesh> Trailer(const Color& box) {
    MeshBuilder b;
    const Color rib{box.r * 0.82f, box.g * 0.82f, box.b * 0.82f}, dark{0.15f, 0.15f, 0.16f};
    b.AddBox({0, 2.2f, 0}, {2.5f, 2.8f, 10.0f}, box);
    // Ribs along the sides, a darker band along the bottom, an underride bar and rear doors.
    for (int i = 0; i < 9; ++i) b.AddBox({0, 2.2f, -4.5f + 1.125f * float(i)}, {2.54f, 2.7f, 0.08f}, rib);
    b.AddBox({0, 0.88f, 0}, {2.54f, 0.2f, 10.0f}, dark);
    b.AddBox({0, 0.7f, 0}, {2.2f, 0.3f, 10.0f}, {0.2f, 0.2f, 0.2f});
    b.AddBox({0, 0.55f, -5.05f}, {2.3f, 0.14f, 0.1f}, dark);
    b.AddBox({0, 2.2f, -5.02f}, {0.04f, 2.6f, 0.02f}, dark);
    b.AddBox({0, 1.0f, -5.01f}, {2.2f, 0.15f, 0.02f}, kRear);
    // Both axles are at the back: the front position is used for the first, 1.1 ahead of the
    // second.
    Wheels(b, 1.05f, -2.6f, -3.7f, 0.5f, 1);
    return b.Build("Trailer");
}

std::shared_ptr<Mesh> Helicopter(const Color& body) {
    MeshBuilder b;
    b.AddBox({0, 1.32f, 0.5f}, {2.0f, 1.8f, 4.0f}, body);
    b.AddBox({-0.9f, 0.3f, 0.5f}, {0.08f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f});
    b.AddBox({0.9f, 0.3f, 0.5f}, {0.08f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f});
    b.AddBox({0, 1.7f, 2.6f}, {1.6f, 1.0f, 0.4f}, kGlass);
    b.AddBox({0, 1.8f, -3.5f}, {0.4f, 0.4f, 4.0f}, body);
    b.AddBox({0, 2.4f, -5.4f}, {0.1f, 1.2f, 0.6f}, body);
    // The rotor is two crossed bars baked into the same mesh, so it cannot spin apart from the
    // body.
    b.AddBox({0, 2.55f, 0.3f}, {9.0f, 0.06f, 0.35f}, {0.1f, 0.1f, 0.1f});
    b.AddBox({0, 2.55f, 0.3f}, {0.35f, 0.06f, 9.0f}, {0.1f, 0.1f, 0.1f});
    b.AddBox({-0.9f, 0.06f, 0.5f}, {0.12f, 0.12f, 3.5f}, {0.1f, 0.1f, 0.1f});
    b.AddBox({0.9f, 0.06f, 0.5f}, {0.12f, 0.12f, 3.5f}, {0.1f, 0.1f, 0.1f});
    return b.Build("Helicopter");
}

std::shared_ptr<Mesh> Plane(const Color& body) {
    MeshBuilder b;
    b.AddCylinder({0, 2.0f, 0}, 1.1f, 14.0f, body, 2, 12);
    // A single box passes through the fuselage to form both wings.
    b.AddBox({0, 2.0f, 0.5f}, {16.0f, 0.25f, 2.6f}, body);
    b.AddBox({0, 2.0f, -6.0f}, {5.0f, 0.2f, 1.4f}, body);
    b.AddBox({0, 3.3f, -6.2f}, {0.2f, 2.4f, 1.6f}, body);
    b.AddBox({0, 2.6f, 6.4f}, {1.2f, 0.5f, 0.8f}, kGlass);
    b.AddCylinder({-4.0f, 1.5f, 1.0f}, 0.5f, 2.0f, {0.3f, 0.3f, 0.3f}, 2, 10);
    b.AddCylinder({4.0f, 1.5f, 1.0f}, 0.5f, 2.0f, {0.3f, 0.3f, 0.3f}, 2, 10);
    // Landing gear: a nose wheel and two under the wings.
    b.AddBox({0, 0.6f, 5.0f}, {0.15f, 0.6f, 0.15f}, {0.3f, 0.3f, 0.3f});
    // The centre height equals the radius, so the wheel touches y = 0.
    b.AddCylinder({0, 0.3f, 5.0f}, 0.3f, 0.2f, kTyre, 0, 10);
    for (float x : {-2.0f, 2.0f}) {
        b.AddBox({x, 0.6f, 0.2f}, {0.15f, 0.6f, 0.15f}, {0.3f, 0.3f, 0.3f});
        b.AddCylinder({x, 0.3f, 0.2f}, 0.3f, 0.25f, kTyre, 0, 10);
    }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Wheel(float radius, float width) {
    MeshBuilder b;
    b.AddCylinder({0, 0, 0}, radius, width, kTyre, 0, 16);
    // The hub is 5 percent wider than the tyre so its ends show past the tyre's flat caps. This
    // mesh is centred on the origin rather than standing on y = 0.
    b.AddCylinder({0, 0, 0}, radius * 0.6f, width * 1.05f, {0.7f, 0.7f, 0.72f}, 0, 12);
    return b.Build("Wheel");
}
}  // namespace VehicleShapes

}  // namespace kv
