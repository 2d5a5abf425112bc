// Keeps its object alive across scene loads, once per object name: a later object of the same
// name that carries it removes itself at creation, so two different kept objects never remove
// each other.
#pragma once

#include "engine/core/Component.h"

class KeepContainerOnLoad : public kv::Component {
    KV_COMPONENT(KeepContainerOnLoad)
  public:
    void Awake() override;
    // Forgets every kept object (tests that start a fresh engine).
    static void Reset();
};
