// A recording analytics client on a fresh profile; the events manager and runtime start fresh.
#pragma once

#include <string>
#include <vector>

#include "game/analytics/AnalyticsClient.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/ProfileFixture.h"

// Keeps everything it is given in memory and in order of arrival, so a test can compare a whole
// expected list with what was sent.
struct RecordingClient : IAnalyticsClient {
    struct Sent {
        std::string name;
        AnalyticsPayload payload;
    };
    bool initialised = true;
    std::vector<Sent> events;
    std::vector<AnalyticsPayload> updates;
    std::vector<std::pair<std::string, int>> currencies;
    bool isInitialised() const override { return initialised; }
    void sendEvent(const std::string& name, const AnalyticsPayload* p) override {
        // A null payload is stored as an empty one, so a test cannot tell the two apart here.
        events.push_back({name, p ? *p : AnalyticsPayload{}});
    }
    void userUpdate(const AnalyticsPayload& a) override { updates.push_back(a); }
    void currencyGiven(const std::string& c, int n) override { currencies.emplace_back(c, n); }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& e : events) n.push_back(e.name);
        return n;
    }
};

class AnalyticsTest : public ProfileTest {
  protected:
    RecordingClient client;
    // The base opens the profile first. Setting Inicialized by hand skips the start-up that Frame
    // would do; without it the reports would not reach the client.
    void SetUp() override {
        ProfileTest::SetUp();
        AnalyticsRuntime::Reset();
        SWRVE_EventsManager::Reset();
        AnalyticsRuntime::SetClient(&client);
        SWRVE_EventsManager::Inicialized = true;
    }
    // The runtime holds the address of a member of this fixture, so it is reset while that member
    // still exists.
    void TearDown() override {
        AnalyticsRuntime::Reset();
        SWRVE_EventsManager::Reset();
        ProfileTest::TearDown();
    }
};
