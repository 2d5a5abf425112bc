// GPU copies of meshes and textures outlive no context: each carries the generation of the GL
// renderer that made it. Objects freed while that renderer lives queue their names for deletion
// at its next frame; names of a renderer that is gone died with its context. Internal.
#pragma once

#include <cstdint>

namespace kv::gpu {

uint32_t LiveGeneration();  // 0 when no GL renderer exists
void BeginGeneration(uint32_t gen);
void EndGeneration(uint32_t gen);
uint32_t NewGeneration();
void ReleaseTexture(unsigned name, uint32_t gen);
void ReleaseMesh(unsigned vao, unsigned vbo, unsigned ibo, uint32_t gen);
// Deletes what was queued for the live generation (the context must be current).
void Collect();

}  // namespace kv::gpu
