// Sends the analytics outbox to a collector as OpenTelemetry logs (OTLP over HTTP, JSON body),
// from a worker thread of its own.
//
// Contract:
// - A batch is the oldest `batchSize` rows of the outbox, one log record per event: its time,
//   its name as the body and as "event.name", its seq as "event.sequence" and each payload key
//   as an attribute; the game, its version and the install id are resource attributes.
// - A batch is deleted from the outbox only when the server answered 2xx. Any other answer, a
//   refused connection or a timeout keeps the batch, and the next attempt waits a backoff that
//   doubles from `minBackoff` up to `maxBackoff`; the same rows go again, so order is kept.
// - `endpoint` is the collector's base address ("http://host:4318"); "/v1/logs" is added unless
//   it already ends so. An empty endpoint means the uploader never starts.
// - The API key, when set, goes as an "Authorization: Bearer" header; neither it nor the query
//   part of the endpoint is ever logged.
// - Nothing here runs on the frame thread but Start and Stop; Stop waits at most for the request
//   in flight, whose length is bounded by `timeoutMs`.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/EventOutbox.h"

namespace kv {

struct OtlpUploaderConfig {
    std::string endpoint;
    std::string apiKey;
    std::string serviceName = "korvane";
    std::string serviceVersion;
    std::string installId;
    size_t batchSize = 200;
    long timeoutMs = 5000;
    double minBackoff = 1;    // seconds
    double maxBackoff = 300;  // seconds
    double idleWait = 5;      // seconds between looks at an empty outbox
};

class OtlpUploader {
  public:
    enum class Result { Sent, Empty, Refused, Failed };

    OtlpUploader(EventOutbox& outbox, OtlpUploaderConfig config);
    ~OtlpUploader();
    OtlpUploader(const OtlpUploader&) = delete;
    OtlpUploader& operator=(const OtlpUploader&) = delete;

    // Starts the worker; false (and nothing runs) when no endpoint is set.
    bool Start();
    void Stop();
    // Wakes the worker early (new events, back in the foreground).
    void Nudge();

    // One attempt on the calling thread: sends the oldest batch and deletes it when accepted.
    Result SendOnce();

    // The OTLP JSON body for a batch.
    static std::string Body(const std::vector<OutboxEvent>& batch, const OtlpUploaderConfig& config);
    // The endpoint with its query and credentials cut, for log lines.
    static std::string Redacted(const std::string& url);

    int64_t sentEvents() const { return sent_; }
    int64_t failedAttempts() const { return failures_; }
    double currentBackoff() const;

  private:
    void Loop();
    std::string Url() const;

    EventOutbox& outbox_;
    OtlpUploaderConfig config_;
    std::thread worker_;
    std::mutex mu_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool nudged_ = false;
    double backoff_ = 0;
    std::atomic<int64_t> sent_{0};
    std::atomic<int64_t> failures_{0};
    bool failureLogged_ = false;
};

}  // namespace kv
