#include "game/shop/PriceUtilities.h"

#include <charconv>
#include <system_error>

std::string PriceUtilities::ToDecimalFormat(const std::string& value) {
    std::string kept;
    for (char c : value)
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') kept += c;
    // A sign written as "R$." or a trailing "." is no decimal point: trim separators at the ends.
    while (!kept.empty() && (kept.front() == '.' || kept.front() == ',')) kept.erase(kept.begin());
    while (!kept.empty() && (kept.back() == '.' || kept.back() == ',')) kept.pop_back();
    if (kept.empty()) return "";
    size_t last = kept.find_last_of(".,");
    // With "1.234,56" the last separator is at index 5 of 8 characters, giving two decimals and
    // "1234.56". With "1,234" three digits follow, so the comma is dropped as grouping and the
    // result is "1234".
    size_t decimals = last == std::string::npos ? 0 : kept.size() - last - 1;
    std::string out;
    for (size_t i = 0; i < kept.size(); ++i) {
        char c = kept[i];
        if (c >= '0' && c <= '9')
            out += c;
        else if (i == last && decimals <= 2)
            out += '.';
    }
    return out;
}

double PriceUtilities::ToDouble(const std::string& value) {
    std::string s = ToDecimalFormat(value);
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // The whole string must be consumed, so a partial parse counts as no amount. Empty text fails
    // in from_chars and gives 0 as well.
    if (ec != std::errc() || p != s.data() + s.size()) return 0;
    return d;
}
