/*
 * Sends events from the outbox to an OTLP collector as JSON over HTTP, on one worker thread. Loop
 * calls SendOnce, which peeks a batch, posts it and deletes it from the outbox only after a 2xx
 * answer, so a failed send leaves the events for a later try. Start and Stop may alternate; mu_
 * guards the stop_ and nudged_ flags, and wake_ cuts the worker's waits short.
 */
#include "engine/net/OtlpUploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace kv {

namespace {

using json = nlohmann::json;

json StringAttr(const std::string& key, const std::string& value) {
    // The JSON library reads a list of string-and-value pairs as an object, so the inner double
    // braces make value an object holding stringValue.
    return {{"key", key}, {"value", {{"stringValue", value}}}};
}

size_t Discard(char*, size_t size, size_t n, void*) {
    // Claims the whole chunk as handled, since a smaller count would abort the transfer. Without a
    // write callback curl would print the answer to standard output.
    return size * n;
}

void CurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

OtlpUploader::OtlpUploader(EventOutbox& outbox, OtlpUploaderConfig config)
    : outbox_(outbox), config_(std::move(config)) {
    backoff_ = 0;
}

OtlpUploader::~OtlpUploader() {
    Stop();
}

// Makes an address fit for logs by cutting the query and fragment, then the credentials before the
// host. For example, user:pw@host/path?x=1 becomes host/path. An @ after the first slash belongs
// to the path and stays.
std::string OtlpUploader::Redacted(const std::string& url) {
    std::string u = url.substr(0, url.find_first_of("?#"));
    size_t scheme = u.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t at = u.find('@', hostStart);
    size_t slash = u.find('/', hostStart);
    if (at != std::string::npos && (slash == std::string::npos || at < slash))
        u.erase(hostStart, at + 1 - hostStart);
    return u;
}

std::string OtlpUploader::Url() const {
    const std::string suffix = "/v1/logs";
    std::string u = config_.endpoint;
    // An endpoint that already names the logs path is used as it is. Otherwise trailing slashes go
    // first, so that collector/ gives collector/v1/logs without a double slash.
    if (u.size() >= suffix.size() && u.compare(u.size() - suffix.size(), suffix.size(), suffix) == 0)
        return u;
    while (!u.empty() && u.back() == '/') u.pop_back();
    return u + suffix;
}

std::string OtlpUploader::Body(const std::vector<OutboxEvent>& batch, const OtlpUploaderConfig& c) {
    json records = json::array();
    for (const OutboxEvent& e : batch) {
        json attrs = json::array();
        attrs.push_back(StringAttr("event.name", e.name));
        // OTLP's JSON form writes 64-bit integers as strings, because many JSON readers would lose
        // digits beyond 53 bits. The timestamps below follow the same rule.
        attrs.push_back({{"key", "event.sequence"}, {"value", {{"intValue", std::to_string(e.seq)}}}});
        // With exceptions off, a malformed payload gives a discarded value that is not an object.
        // The event then still goes out, with just its name and sequence number.
        json payload = json::parse(e.payloadJson, nullptr, false);
        if (payload.is_object()) {
            // Each top-level payload field becomes a string attribute. Strings are taken without
            // quotes and other values as their JSON text, so 3 becomes "3" and a nested object
            // stays one attribute.
            for (auto& [k, v] : payload.items())
                attrs.push_back(StringAttr(k, v.is_string() ? v.get<std::string>() : v.dump()));
        }
        std::string t = std::to_string(e.timeUnixNano);
        records.push_back({{"timeUnixNano", t},
                           {"observedTimeUnixNano", t},
                           {"severityNumber", 9},
                           {"severityText", "INFO"},
                           {"eventName", e.name},
                           {"body", {{"stringValue", e.name}}},
                           {"attributes", attrs}});
    }
    json resource = {
        {"attributes",
         {StringAttr("service.name", c.serviceName), StringAttr("service.version", c.serviceVersion),
          StringAttr("service.instance.id", c.installId)}}};
    // The protocol nests records by resource and scope, both as arrays; the extra brace levels
    // make arrays of one entry, since a batch shares one resource and scope.
    json body = {
        {"resourceLogs",
         {{{"resource", resource},
           {"scopeLogs", {{{"scope", {{"name", "korvane.analytics"}}}, {"logRecords", records}}}}}}}};
    return body.dump();
}

OtlpUploader::Result OtlpUploader::SendOnce() {
    // Peek leaves the events in the outbox, so a crash or failure before the Delete below loses
    // none of them.
    std::vector<OutboxEvent> batch = outbox_.Peek(config_.batchSize);
    if (batch.empty()) return Result::Empty;
    CurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return Result::Failed;
    std::string body = Body(batch, config_);
    std::string url = Url();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    std::string auth;
    if (!config_.apiKey.empty()) {
        auth = "Authorization: Bearer " + config_.apiKey;
        headers = curl_slist_append(headers, auth.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl keeps a pointer to the body and does not copy it, so the string must outlive the
    // perform call. The header list is likewise freed only afterwards.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, config_.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, config_.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    // Only the web's own protocols, and no following a redirect to somewhere else.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    std::string where = Redacted(url);
    if (rc != CURLE_OK || status < 200 || status > 299) {
        ++failures_;
        // One warning covers a whole run of failures, however many retries it takes; the next
        // success logs the recovery and arms the warning again.
        if (!failureLogged_) {
            Log::Warning("OtlpUploader", rc != CURLE_OK ? where + ": " + curl_easy_strerror(rc)
                                                        : where + " answered " + std::to_string(status) +
                                                              "; the events stay in the outbox");
            failureLogged_ = true;
        }
        // Refused means the server answered outside 2xx, Failed that no complete exchange took
        // place. Loop backs off the same way for both.
        return rc == CURLE_OK ? Result::Refused : Result::Failed;
    }
    std::vector<int64_t> seqs;
    for (auto& e : batch) seqs.push_back(e.seq);
    if (!outbox_.Delete(seqs)) {
        // The collector has them; they may go once more, which a collector tolerates.
        Log::Warning("OtlpUploader", "sent events could not be removed from the outbox");
    }
    sent_ += int64_t(batch.size());
    if (failureLogged_) Log::Info("OtlpUploader", where + " takes events again");
    failureLogged_ = false;
    return Result::Sent;
}

bool OtlpUploader::Start() {
    if (config_.endpoint.empty() || worker_.joinable()) return false;
    if constexpr (!kHasThreads) {
        // Sending would hold the frame for a round trip; the events wait in the outbox.
        Log::Info("OtlpUploader", "this build sends no analytics (it has no worker thread)");
        return false;
    }
    {
        std::lock_guard l(mu_);
        // Clears the flag an earlier Stop left set, or the new worker would leave its loop at
        // once.
        stop_ = false;
    }
    Log::Info("OtlpUploader", "analytics events go to " + Redacted(Url()));
    worker_ = std::thread([this] { Loop(); });
    return true;
}

void OtlpUploader::Stop() {
    {
        // Changing the flag under the lock keeps the worker from missing the wake between testing
        // its condition and going to sleep. The join can last as long as a request in flight.
        std::lock_guard l(mu_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void OtlpUploader::Nudge() {
    {
        std::lock_guard l(mu_);
        nudged_ = true;
    }
    wake_.notify_all();
}

double OtlpUploader::currentBackoff() const {
    return backoff_;
}

void OtlpUploader::Loop() {
    std::unique_lock l(mu_);
    while (!stop_) {
        // The lock is dropped during the request so that Stop and Nudge don't block on the
        // network.
        l.unlock();
        Result r = SendOnce();
        l.lock();
        double wait = 0;
        if (r == Result::Sent) {
            backoff_ = 0;
            // More events may be waiting, so a full outbox drains batch after batch without a
            // pause; stop_ is still checked between batches.
            continue;
        }
        if (r == Result::Empty) {
            backoff_ = 0;
            wait = config_.idleWait;
        } else {
            // The first failure waits minBackoff and each further one doubles it up to the cap:
            // with 1 and 60 the waits run 1, 2, 4, 8, 16, 32, 60.
            backoff_ = backoff_ <= 0 ? config_.minBackoff : std::min(backoff_ * 2, config_.maxBackoff);
            wait = backoff_;
        }
        nudged_ = false;
        // A nudge ends an idle wait early, never a backoff.
        bool idle = r == Result::Empty;
        // The predicate ignores spurious wakeups, and stop_ ends either kind of wait.
        wake_.wait_for(l, std::chrono::duration<double>(wait), [&] { return stop_ || (idle && nudged_); });
    }
}

}  // namespace kv
