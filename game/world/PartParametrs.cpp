/*
 * Ids come from one static counter: on a fresh count the first id() stores 0 but returns -1, the
 * second returns 0; setId bypasses the counter.
 */
#include "game/world/PartParametrs.h"

#include "game/world/PartLevel_ObstacleGeneration.h"

int PartParametrs::inicializedCount = 0;

int PartParametrs::id() {
    if (setUp) return _id;
    _id = inicializedCount++;
    setUp = true;
    return -1;
}

void PartParametrs::setId(int v) {
    _id = v;
    setUp = true;
}

void PartParametrs::SetUp() {
    for (auto& node : obstaclesGenerationNodes)
        if (PartLevel_ObstacleGeneration* n = node.get()) n->SetUp();
}
