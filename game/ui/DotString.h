// Amounts written with a space before every group of three digits from the right
// (1234 -> "1 234"), as the reward screens show them.
#pragma once

#include <string>

namespace DotString {
std::string Convert(long long number);
}
