// Splitting a store's localised price text into its amount and its currency.
#pragma once

#include <string>

class StringTools {
  public:
    // Everything up to the last decimal digit, without commas.
    static std::string ParsePricePart(const std::string& text);
    // What follows the last decimal digit, without spaces.
    static std::string ParseCurrencyPart(const std::string& text);
    static std::string AdjustStringPrice(const std::string& text) { return text; }
};
