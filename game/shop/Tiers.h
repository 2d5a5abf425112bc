// The store's price tiers: what each tier costs in dollars and in euros, and those prices as
// the shop prints them when the store has not told it a localised price.
#pragma once

#include <map>
#include <string>

struct DolarEuro {
    double dolar_d = 0;
    double euro_d = 0;
    // Two decimals with the profile's sign where it is written: "$0.99", "0.79€".
    std::string dolar() const;
    std::string euro() const;
};

class Tiers {
  public:
    Tiers() = delete;
    static const std::map<int, DolarEuro>& fromIOS();
    // The tier's entry, or zero prices for a tier the table lacks.
    static DolarEuro Find(int tier);
};
