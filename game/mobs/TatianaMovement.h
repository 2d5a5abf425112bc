// Tatiana, who joins the gold run at its second catch. Only the type exists so far; the
// gold-run work completes it.
#pragma once

#include "engine/core/Component.h"

class TatianaMovement : public kv::Component {
    KV_COMPONENT(TatianaMovement)
};
