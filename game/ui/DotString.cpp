/*
 * Sets the sign aside, groups the digits by how many are still to come, and puts the sign back
 * last.
 */
#include "game/ui/DotString.h"

namespace DotString {
std::string Convert(long long number) {
    bool negative = number < 0;
    // Negating as unsigned also works for the smallest long long, whose magnitude does not fit the
    // signed type.
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(number) : number;
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234 this holds at i = 1, where 3 digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}
}  // namespace DotString
