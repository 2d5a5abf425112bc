// A reward handed out by a notification: cash or health packs, written on its text (blank for the
// single pack and for no cash) and saved at once.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"

enum class RewardType : int { CASH = 0, HP = 1 };

class RewardUser : public kv::Component {
    KV_COMPONENT(RewardUser)
  public:
    RewardType type = RewardType::CASH;
    kv::Handle<kv::TextMesh> text;
    int amount = 0;

    void RewardPlayer();
    // The text the reward shows: the amount grouped by dots ("1.250"), or blank.
    static std::string Label(RewardType type, int amount);
};
