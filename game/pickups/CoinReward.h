// A reward button of the menus: shows what it pays and pays it into the profile's cash. The menu
// that owns the button calls both; paying is once per shown reward.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"

class CoinReward : public kv::Component {
    KV_COMPONENT(CoinReward)
  public:
    enum class CoinRewards { a100 = 0, a1000 = 1, a10000 = 2, a500 = 3 };

    CoinReward() = default;
    CoinReward(const CoinReward& o)
        : kv::Component(o), coinRewardType(o.coinRewardType), rewardValueText(o.rewardValueText) {}

    CoinRewards coinRewardType = CoinRewards::a100;
    kv::Handle<kv::TextMesh> rewardValueText;
    int rewardValue = 0;

    // Sets the value by kind and shows it, white when it can be had, red when not.
    void UpdateGFX(bool reward);
    void GetReward();

  private:
    bool paid_ = true;
};

// A diagnostic: draws many weighted picks from its own list and logs how often each came up.
class testRandomChest : public kv::Component {
    KV_COMPONENT(testRandomChest)
  public:
    testRandomChest() = default;
    testRandomChest(const testRandomChest& o) : kv::Component(o), probality(o.probality) {}
    std::vector<float> probality;
    int draws = 100000;
    void Start() override;
};
