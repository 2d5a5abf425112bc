// The autopilot's spending between runs, as a player saving up would: the cheapest ability
// level it can pay for while keeping the price of a tank of fuel, then a full nitro tank and a
// shield from the menu's packs. Every purchase goes through the shop's cash purchase, so the
// cash saved never drops below zero.
#pragma once

#include <string>
#include <vector>

class AutopilotShop {
  public:
    // Spends between runs; returns how many things it bought.
    static int SpendBetweenRuns();
    static long long CashSpent();
    static const std::vector<std::string>& ItemsBought();
    static void Reset();
};
