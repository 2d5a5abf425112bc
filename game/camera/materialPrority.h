// Draw-order overrides, applied before the first frame on the object's own material instance:
// materialPrority draws it at queue 5002 (after everything, even overlays), materialProrityLow at
// 5001, and materialProrityHigh draws its particle emitter at queue 100 (before everything).
#pragma once

#include "engine/core/Component.h"

class materialPrority : public kv::Component {
    KV_COMPONENT(materialPrority)
  public:
    static constexpr int Queue = 5002;
    void Start() override;
};

class materialProrityLow : public kv::Component {
    KV_COMPONENT(materialProrityLow)
  public:
    static constexpr int Queue = 5001;
    int RQ = 0;  // kept for scenes that set it; the queue is fixed
    void Start() override;
};

class materialProrityHigh : public kv::Component {
    KV_COMPONENT(materialProrityHigh)
  public:
    static constexpr int Queue = 100;
    void Start() override;
};
