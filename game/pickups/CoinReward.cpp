/*
 * Turns a reward kind into an amount, shows it and pays it out once; a second component measures a
 * weighted picker. UpdateGFX has to come before GetReward, since it sets the value and clears
 * paid_, which starts out true.
 */
#include "game/pickups/CoinReward.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/profile/GameSettings.h"
#include "game/util/MathfUtilities.h"
#include "game/world/WorldManager.h"

void CoinReward::UpdateGFX(bool reward) {
    switch (coinRewardType) {
        case CoinRewards::a100:
            rewardValue = 100;
            break;
        case CoinRewards::a1000:
            rewardValue = 1000;
            break;
        case CoinRewards::a10000:
            rewardValue = 5000;
            break;
        case CoinRewards::a500:
            rewardValue = 500;
            break;
    }
    paid_ = false;
    if (kv::TextMesh* t = rewardValueText.get()) {
        t->setText(std::to_string(rewardValue));
        t->setColor(reward ? kv::Color::white() : kv::Color{1, 0, 0, 1});
    }
}

void CoinReward::GetReward() {
    // A second touch of the same shown reward must not pay again.
    if (paid_) return;
    // Set before paying, so a call arriving from within AddCash finds it already paid.
    paid_ = true;
    GameSettings::AddCash(rewardValue);
    GameSettings::saveScore();
}

void testRandomChest::Start() {
    std::vector<float> weights = probality;
    Stuff::MathfUtilities::RandomFromFrequencyDistribution pick(weights);
    std::vector<int> counts(weights.size(), 0);
    kv::Rng& rand = WorldManager::rand();
    for (int i = 0; i < draws && !counts.empty(); ++i)
        counts[size_t(pick.ValueFor(float(rand.NextDouble())))]++;
    for (size_t i = 0; i < counts.size(); ++i) {
        char line[64];
        // The share is a fraction of the draws: 25000 of 100000 prints 0.25. Zero draws print 0.00
        // instead of dividing by zero.
        std::snprintf(line, sizeof line, "%zu: %.2f", i, draws > 0 ? double(counts[i]) / draws : 0.0);
        kv::Log::Info("testRandomChest", line);
    }
}
