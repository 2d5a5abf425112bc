// The analytics service as the game sees it, and the runtime that keeps it going.
//
// Contract:
// - `IAnalyticsClient` is what every report goes through; `OutboxAnalyticsClient` (the default)
//   writes each event, attribute update and currency grant as a row of the outbox, from which
//   the uploader sends them when an endpoint is set. A studio's own client plugs in with
//   `AnalyticsRuntime::SetClient`.
// - `AnalyticsRuntime::Start` opens the outbox in the profile database, reads the service
//   settings, starts the uploader when "analytics.endpoint" is set and adds the persistent object
//   whose frame drives the timed reports. `Stop` writes what is queued and stops the threads.
// - The sending switch is the setting "analytics.enabled" (default true): with it off nothing is
//   written for upload.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

using AnalyticsPayload = std::map<std::string, std::string>;

class IAnalyticsClient {
  public:
    virtual ~IAnalyticsClient() = default;
    virtual bool isInitialised() const = 0;
    virtual void sendEvent(const std::string& name, const AnalyticsPayload* payload) = 0;
    virtual void userUpdate(const AnalyticsPayload& attributes) = 0;
    virtual void currencyGiven(const std::string& currency, int amount) = 0;
};

class OutboxAnalyticsClient : public IAnalyticsClient {
  public:
    bool isInitialised() const override { return initialised; }
    void sendEvent(const std::string& name, const AnalyticsPayload* payload) override;
    void userUpdate(const AnalyticsPayload& attributes) override;
    void currencyGiven(const std::string& currency, int amount) override;
    bool initialised = true;
};

class AnalyticsRuntime {
  public:
    static void Start();
    static void Stop();
    static bool Started();
    static IAnalyticsClient& Client();
    // Replaces the client (null: back to the outbox client). The runtime does not own it.
    static void SetClient(IAnalyticsClient* client);
    static bool SendingOn();
    static void SetSendingOn(bool on);
    // Wall time for event rows, in Unix nanoseconds; tests replace it.
    static std::function<int64_t()>& WallClock();
    // Events handed to the client since start-up.
    static int64_t EventsSent();
    static void CountEvent();
    // The install id: made once, kept in the profile.
    static std::string InstallId();
    // Back to the state of a fresh process (tests).
    static void Reset();
};
