#include "game/shop/Tiers.h"

#include <cstdio>

#include "game/profile/GameSettings.h"

namespace {
std::string TwoDecimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
}  // namespace

// The dollar sign goes before the amount, as dollar prices are written; the euro sign after.
std::string DolarEuro::dolar() const {
    return GameSettings::DolarString() + TwoDecimals(dolar_d);
}

std::string DolarEuro::euro() const {
    return TwoDecimals(euro_d) + GameSettings::EuroString();
}

const std::map<int, DolarEuro>& Tiers::fromIOS() {
    // Tier 14 is cheaper in euros than tier 13: that is the store's own table, kept as it is.
    static const std::map<int, DolarEuro> table = {
        {1, {0.99, 0.79}},    {2, {1.99, 1.59}},    {3, {2.99, 2.39}},    {4, {3.99, 2.99}},
        {5, {4.99, 3.99}},    {6, {5.99, 4.99}},    {7, {6.99, 5.49}},    {8, {7.99, 5.99}},
        {9, {8.99, 6.99}},    {10, {9.99, 7.99}},   {12, {11.99, 9.99}},  {13, {12.99, 10.49}},
        {14, {13.99, 9.99}},  {18, {17.99, 14.49}}, {20, {19.99, 15.99}}, {22, {21.99, 17.99}},
        {29, {28.99, 22.99}}, {48, {47.99, 37.99}}, {52, {59.99, 44.99}}, {59, {94.99, 74.99}},
        {60, {99.99, 79.99}},
    };
    return table;
}

DolarEuro Tiers::Find(int tier) {
    auto it = fromIOS().find(tier);
    return it == fromIOS().end() ? DolarEuro{} : it->second;
}
