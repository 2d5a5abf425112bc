/*
 * Both parts are cut at the same place, the last ASCII digit: "1,299.00 USD" gives "1299.00" and
 * "USD", while text without a digit gives an empty price and is all currency.
 */
#include "game/util/StringTools.h"

#include <algorithm>

namespace {
size_t LastDigit(const std::string& t) {
    return t.find_last_of("0123456789");
}
}  // namespace

std::string StringTools::ParsePricePart(const std::string& text) {
    size_t i = LastDigit(text);
    if (i == std::string::npos) return "";
    std::string s = text.substr(0, i + 1);
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return s;
}

std::string StringTools::ParseCurrencyPart(const std::string& text) {
    size_t i = LastDigit(text);
    std::string s = i == std::string::npos ? text : text.substr(i + 1);
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}
