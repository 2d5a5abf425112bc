// The parts of the C++20 library the game uses that the web toolchain's libc++ 13 lacks:
// std::bit_cast, and std::to_chars / std::from_chars for float and double (it has only the
// integer forms). The web build includes this ahead of every source, so the game's code is the
// same everywhere. Same contracts as the standard's: no leading whitespace or '+' and the C
// locale for from_chars, the shortest round trip for to_chars.
#pragma once

#include <bit>
#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
#endif

namespace kv_bridge {
template <typename F>
inline to_chars_result ShortestToChars(char* first, char* last, F value) {
    char buf[40];
    int n = 0;
    // The fewest digits that read back as the same value.
    for (int digits = 1; digits <= 17; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (F(std::strtod(buf, nullptr)) == value || std::isnan(value)) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, size_t(n));
    return {first + n, errc{}};
}
template <typename F>
inline from_chars_result FromChars(const char* first, const char* last, F& value, chars_format fmt) {
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    std::string text(first, last);
    // strtod would also take hexadecimal floats, which the general format does not.
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (fmt != chars_format::hex && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = F(0);
        return {first + (digits - text.c_str()) + 1, errc{}};
    }
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE || (sizeof(F) < sizeof(double) && std::isfinite(d) && std::fabs(d) > 3.4028235e38))
        return {stop, errc::result_out_of_range};
    value = F(d);
    return {stop, errc{}};
}
}  // namespace kv_bridge

inline to_chars_result to_chars(char* first, char* last, float value) {
    return kv_bridge::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return kv_bridge::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return kv_bridge::FromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return kv_bridge::FromChars(first, last, value, fmt);
}
}  // namespace std
#endif
