// The abilities store: raising one of the four abilities a level for cash, and what each panel
// shows. The buy panel's confirm calls Buy(); a run reads the value through Value().
#pragma once

#include <string>

class AbilityStore {
  public:
    AbilityStore() = delete;
    static constexpr int Count = 4;

    struct PanelTexts {
        std::string name, stringA, stringB, price;
        int stars = 0;  // lit stars of five
        bool priceSymbol = false;
    };
    static PanelTexts Panel(int index);
    // The price of the next level, 0 at the last level or for an index out of range.
    static int PriceNext(int index);
    // Raises the level when the cash suffices, charging and saving in one transaction. With too
    // little cash nothing changes and the need-more-cash screen opens.
    static bool Buy(int index);
    // The value a run uses now: seconds of shield, nitro capacity, health-pack capacity, gold
    // multiplier.
    static int Value(int index);
};
