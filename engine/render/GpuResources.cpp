/*
 * Parks the GL names of freed meshes and textures in one shared queue until Collect deletes them
 * in batches, and tracks which renderer generation is live so that names from other generations
 * are dropped.
 */
#include "engine/render/GpuResources.h"

#include <vector>

#include "engine/render/GL.h"

namespace kv::gpu {
namespace {
struct Pending {
    std::vector<unsigned> textures, vaos, buffers;
    uint32_t live = 0;
    uint32_t next = 1;
};
Pending& P() {
    static Pending p;
    return p;
}
}  // namespace

uint32_t LiveGeneration() {
    return P().live;
}
uint32_t NewGeneration() {
    return P().next++;
}

void BeginGeneration(uint32_t gen) {
    P().live = gen;
}

void EndGeneration(uint32_t gen) {
    // A renderer that ends after a newer one has begun must not clear the newer one's queue.
    if (P().live != gen) return;
    P().live = 0;
    P().textures.clear();
    P().vaos.clear();
    P().buffers.clear();
}

void ReleaseTexture(unsigned name, uint32_t gen) {
    // Live is also 0 when no renderer exists, so without the gen test a texture of generation 0
    // would match and be queued.
    if (name && gen && gen == P().live) P().textures.push_back(name);
}

void ReleaseMesh(unsigned vao, unsigned vbo, unsigned ibo, uint32_t gen) {
    if (!gen || gen != P().live) return;
    if (vao) P().vaos.push_back(vao);
    if (vbo) P().buffers.push_back(vbo);
    if (ibo) P().buffers.push_back(ibo);
}

void Collect() {
    Pending& p = P();
    if (!p.live || !gl::Loaded()) return;
    if (!p.textures.empty()) gl::DeleteTextures(GLsizei(p.textures.size()), p.textures.data());
    if (!p.vaos.empty()) gl::DeleteVertexArrays(GLsizei(p.vaos.size()), p.vaos.data());
    if (!p.buffers.empty()) gl::DeleteBuffers(GLsizei(p.buffers.size()), p.buffers.data());
    p.textures.clear();
    p.vaos.clear();
    p.buffers.clear();
}

}  // namespace kv::gpu
