// The web build's stand-in for the few libcurl calls the engine makes. A page cannot open
// sockets, so there is no HTTP client: curl_easy_init answers null and every caller reports
// "no HTTP client" through its usual error path. Only the web build has this folder on its
// include path.
#pragma once

#include <cstddef>
#include <cstdint>

using CURL = void;
using curl_off_t = int64_t;
struct curl_slist {};
enum CURLcode { CURLE_OK = 0, CURLE_UNSUPPORTED_PROTOCOL = 1 };
enum CURLoption {
    CURLOPT_URL,
    CURLOPT_HTTPHEADER,
    CURLOPT_POSTFIELDS,
    CURLOPT_POSTFIELDSIZE_LARGE,
    CURLOPT_TIMEOUT_MS,
    CURLOPT_CONNECTTIMEOUT_MS,
    CURLOPT_NOSIGNAL,
    CURLOPT_WRITEFUNCTION,
    CURLOPT_WRITEDATA,
    CURLOPT_PROTOCOLS_STR,
    CURLOPT_FOLLOWLOCATION
};
enum CURLINFO { CURLINFO_RESPONSE_CODE };
constexpr long CURL_GLOBAL_DEFAULT = 3;

inline CURLcode curl_global_init(long) {
    return CURLE_OK;
}
inline CURL* curl_easy_init() {
    return nullptr;
}
template <typename T>
inline CURLcode curl_easy_setopt(CURL*, CURLoption, T) {
    return CURLE_UNSUPPORTED_PROTOCOL;
}
inline CURLcode curl_easy_perform(CURL*) {
    return CURLE_UNSUPPORTED_PROTOCOL;
}
template <typename T>
inline CURLcode curl_easy_getinfo(CURL*, CURLINFO, T) {
    return CURLE_UNSUPPORTED_PROTOCOL;
}
inline void curl_easy_cleanup(CURL*) {}
inline const char* curl_easy_strerror(CURLcode) {
    return "no HTTP client in the web build";
}
inline curl_slist* curl_slist_append(curl_slist*, const char*) {
    return nullptr;
}
inline void curl_slist_free_all(curl_slist*) {}
