// Triangle meshes generated in code, with bounds.
//
// Coordinates follow the game's axes (x right, y up, z forward). Triangles wind clockwise
// seen from their front. Meshes are shared (std::shared_ptr); editing the arrays and then
// calling UploadMeshData (or RecalculateBounds) marks the GPU copy stale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace kv {

// An axis-aligned box.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size
    Bounds() = default;
    Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    void SetMinMax(const Vec3& mn, const Vec3& mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& b) const;
    // The world box around this local box under a transform matrix.
    Bounds Transformed(const Mat4& m) const;
};

class Mesh {
  public:
    Mesh() = default;
    Mesh(const Mesh& o);  // the arrays, none of the GPU state
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;  // optional; white when empty
    std::vector<uint32_t> triangles;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Flat-ish normals: averaged over the triangles that share a vertex.
    void RecalculateNormals();
    // Marks the arrays changed (the GPU copy is refreshed before the next draw).
    void UploadMeshData() { ++version_; }
    void Clear();
    size_t vertexCount() const { return vertices.size(); }
    size_t triangleCount() const { return triangles.size() / 3; }
    uint64_t version() const { return version_; }

    // Generated shapes, centred on the origin unless said otherwise.
    static std::shared_ptr<Mesh> Box(const Vec3& size = {1, 1, 1});
    // Along y, from -height/2 to height/2.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 16);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    // Flat on y = 0, facing up, `width` along x and `length` along z, tessellated so that a bend
    // can curve it (the road and the ground need many rows).
    static std::shared_ptr<Mesh> Plane(float width = 10, float length = 10, int xSegments = 10,
                                       int zSegments = 10);
    // Facing -z (toward a camera that looks along +z), in the x-y plane.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    // A flat panel in the x-y plane with rounded corners, facing -z; uv spans the panel.
    static std::shared_ptr<Mesh> RoundedPanel(float width, float height, float cornerRadius,
                                              int cornerSegments = 4);

    struct Gpu {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        uint32_t generation = 0;
        size_t indexCount = 0;
    };
    mutable Gpu gpu;  // internal to the GL backend

  private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

// Assembles a mesh from parts, each placed with a matrix and coloured through vertex colours.
class MeshBuilder {
  public:
    void Add(const Mesh& part, const Mat4& placement, const Color& color = Color::white());
    void AddBox(const Vec3& center, const Vec3& size, const Color& color);
    void AddCylinder(const Vec3& center, float radius, float width, const Color& color, int axis = 0,
                     int segments = 12);
    std::shared_ptr<Mesh> Build(std::string name = {}) const;

  private:
    Mesh mesh_;
};

// Low-poly vehicles assembled from boxes and cylinders, about life size, nose toward +z,
// wheels (skids, landing gear) on y = 0. Body colour is a vertex colour, so a material's "_Color" tints the
// whole.
namespace VehicleShapes {
std::shared_ptr<Mesh> Car(const Color& body = {0.8f, 0.1f, 0.1f});
std::shared_ptr<Mesh> SportsCar(const Color& body = {0.95f, 0.75f, 0.1f});
std::shared_ptr<Mesh> PoliceCar();
std::shared_ptr<Mesh> Truck(const Color& cab = {0.2f, 0.4f, 0.8f});
std::shared_ptr<Mesh> Trailer(const Color& box = {0.85f, 0.85f, 0.85f});
std::shared_ptr<Mesh> Helicopter(const Color& body = {0.15f, 0.2f, 0.15f});
std::shared_ptr<Mesh> Plane(const Color& body = {0.7f, 0.7f, 0.75f});
std::shared_ptr<Mesh> Wheel(float radius = 0.35f, float width = 0.25f);
}  // namespace VehicleShapes

}  // namespace kv
