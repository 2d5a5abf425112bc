#include "app/Autopilot.h"

#include "engine/core/Engine.h"

void Autopilot::BeforeFrame(kv::Engine& engine) { (void)engine; }
