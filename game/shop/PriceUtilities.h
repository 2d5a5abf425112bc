// Reads the amount out of a store's localised price text ("1.234,56 €", "$1,234.56", "R$ 5,99").
#pragma once

#include <string>

class PriceUtilities {
  public:
    PriceUtilities() = delete;
    // The amount with "." as the decimal point and no thousands separators: "1234.56".
    // The last "." or "," followed by one or two digits is the decimal point; every other
    // separator groups thousands. Empty when the text holds no digit.
    static std::string ToDecimalFormat(const std::string& value);
    // The amount as a number; 0 when the text holds none.
    static double ToDouble(const std::string& value);
};
