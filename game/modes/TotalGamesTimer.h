// Shows its object only to experienced players: it hides itself before its first frame while the
// profile has fewer finished runs than `timer`.
#pragma once

#include "engine/core/Component.h"

class TotalGamesTimer : public kv::Component {
    KV_COMPONENT(TotalGamesTimer)
  public:
    int timer = 20;
    void Start() override;
};
