/*
 * Runs one bounded GET with libcurl and hands the outcome from the worker thread to the polling
 * thread. Start launches the job, which fills a local Result, stores it in result_ and then sets
 * done_; Take reads result_ only after seeing that flag. A new Start is ignored until Take has
 * joined the earlier worker.
 */
#include "engine/net/HttpFetch.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Threads.h"
#include "engine/net/OtlpUploader.h"

namespace kv {

namespace {
struct Sink {
    std::string* body;
    size_t max;
    bool tooBig = false;
};
size_t Write(char* p, size_t size, size_t n, void* user) {
    Sink* s = static_cast<Sink*>(user);
    // The limit is checked before appending, so a body of exactly max bytes still passes.
    // Returning less than was offered makes curl abort the transfer.
    if (s->body->size() + size * n > s->max) {
        s->tooBig = true;
        return 0;
    }
    s->body->append(p, size * n);
    return size * n;
}
}  // namespace

HttpFetch::~HttpFetch() {
    // The job uses this object, and destroying a joinable std::thread ends the program, so
    // destruction waits for a running request.
    if (worker_.joinable()) worker_.join();
}

void HttpFetch::Start(std::string url, long timeoutMs, size_t maxBytes) {
    if (worker_.joinable()) return;
    done_ = false;
    auto job = [this, url = std::move(url), timeoutMs, maxBytes] {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        Result r;
        CURL* c = curl_easy_init();
        if (!c) {
            r.error = "no HTTP client";
        } else {
            Sink sink{&r.body, maxBytes};
            curl_easy_setopt(c, CURLOPT_URL, url.c_str());
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
            CURLcode rc = curl_easy_perform(c);
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
            curl_easy_cleanup(c);
            std::string where = OtlpUploader::Redacted(url);
            // An aborted write also sets rc to an error, so the size case must come first to give
            // the real reason. A redirect is not followed and ends up in the status case.
            if (sink.tooBig)
                r.error = where + ": the answer is larger than " + std::to_string(maxBytes) + " bytes";
            else if (rc != CURLE_OK)
                r.error = where + ": " + curl_easy_strerror(rc);
            else if (r.status < 200 || r.status > 299)
                r.error = where + " answered " + std::to_string(r.status);
            else
                r.ok = true;
            if (!r.ok) r.body.clear();
        }
        result_ = std::move(r);
        // Set last: once another thread sees done_, result_ is complete.
        done_ = true;
    };
    // Without threads the request runs in place; the web build's client answers at once.
    if constexpr (kHasThreads)
        worker_ = std::thread(std::move(job));
    else
        job();
}

HttpFetch::Result HttpFetch::Take() {
    if (!done_) return {};
    if (worker_.joinable()) worker_.join();
    return std::move(result_);
}

}  // namespace kv
