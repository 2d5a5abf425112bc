// The pool id and obstacle nodes of a road segment. The first read of `id` on a fresh segment
// template hands out the next id and reports -1 ("not known yet"); later reads return it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PartLevel_ObstacleGeneration;

class PartParametrs : public kv::Component {
    KV_COMPONENT(PartParametrs)
  public:
    int _id = -1;
    bool setUp = false;
    std::vector<kv::Handle<PartLevel_ObstacleGeneration>> obstaclesGenerationNodes;
    static int inicializedCount;

    int id();
    void setId(int v);
    // Lets every obstacle node of the segment place its chest.
    void SetUp();
    static void ResetCounter() { inicializedCount = 0; }
};
