/*
 * Turns game reports into rows of the event outbox and runs the uploader that sends them. A report
 * passes through the current client, is serialised to JSON and is appended with a wall-clock time.
 * One process-wide state holds the client, the uploader, the switch and the counter. Start opens
 * the outbox before it creates the uploader, and Stop takes them down in the reverse order.
 */
#include "game/analytics/AnalyticsClient.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/OtlpUploader.h"
#include "engine/prefs/EventOutbox.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/ServiceSettings.h"
#include "game/analytics/CustomPushNotificationListener.h"
#include "game/analytics/KeepSWRVEOnLoad.h"
#include "game/analytics/SWRVE_Attributes_Manager.h"
#include "game/analytics/SWRVE_MessageListener.h"
#include "game/analytics/SWRVE_Resources_Listener.h"

namespace {

struct State {
    OutboxAnalyticsClient outboxClient;
    // Not owned; null selects the built-in outbox client, so a client set here must stay alive
    // until it is replaced.
    IAnalyticsClient* client = nullptr;
    std::unique_ptr<kv::OtlpUploader> uploader;
    bool started = false;
    bool sendingOn = true;
    int64_t sent = 0;
    std::function<int64_t()> wallClock;
};

// Built on first use, so the accessors work before Start has run.
State& S() {
    static State s;
    return s;
}

std::string Json(const AnalyticsPayload* p) {
    nlohmann::json j = nlohmann::json::object();
    if (p)
        for (auto& [k, v] : *p) j[k] = v;
    // The replace handler turns invalid UTF-8 into U+FFFD where the default would throw, so a bad
    // string cannot abort a report. A null payload gives "{}".
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Append(const std::string& name, const AnalyticsPayload* p) {
    kv::EventOutbox::Instance().Append(name, Json(p), AnalyticsRuntime::WallClock()());
}

}  // namespace

void OutboxAnalyticsClient::sendEvent(const std::string& name, const AnalyticsPayload* payload) {
    Append(name, payload);
}

void OutboxAnalyticsClient::userUpdate(const AnalyticsPayload& attributes) {
    Append("user.update", &attributes);
}

void OutboxAnalyticsClient::currencyGiven(const std::string& currency, int amount) {
    // Payload values are strings, so the amount is stored as text: 50 becomes "50".
    AnalyticsPayload p{{"currency", currency}, {"amount", std::to_string(amount)}};
    Append("currency_given", &p);
}

// Returns a reference so that a caller can assign another clock. An empty function is refilled
// with the system clock on the next call, which is how Reset restores the default.
std::function<int64_t()>& AnalyticsRuntime::WallClock() {
    State& s = S();
    if (!s.wallClock)
        s.wallClock = [] {
            return int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count());
        };
    return s.wallClock;
}

IAnalyticsClient& AnalyticsRuntime::Client() {
    State& s = S();
    return s.client ? *s.client : s.outboxClient;
}

void AnalyticsRuntime::SetClient(IAnalyticsClient* client) {
    S().client = client;
}

bool AnalyticsRuntime::SendingOn() {
    return S().sendingOn;
}

// Changes the flag alone: a running uploader is neither stopped nor started, and the next
// effective Start overwrites the flag from the settings.
void AnalyticsRuntime::SetSendingOn(bool on) {
    S().sendingOn = on;
}

int64_t AnalyticsRuntime::EventsSent() {
    return S().sent;
}

void AnalyticsRuntime::CountEvent() {
    ++S().sent;
}

bool AnalyticsRuntime::Started() {
    return S().started;
}

std::string AnalyticsRuntime::InstallId() {
    kv::PrefsStore& prefs = kv::PrefsStore::Instance();
    std::string id = prefs.GetString("analytics_install_id", "");
    if (!id.empty()) return id;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    // Each step keeps four random bits as one hex digit, so 32 steps give a 128-bit id.
    for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
    prefs.SetString("analytics_install_id", id);
    return id;
}

void AnalyticsRuntime::Start() {
    State& s = S();
    if (s.started) return;
    s.started = true;
    kv::PrefsStore& prefs = kv::PrefsStore::Instance();
    // With the prefs store closed the path stays empty; the settings file is then looked for in
    // the default data folder, otherwise beside the database.
    std::filesystem::path db = prefs.IsOpen() ? prefs.Path() : std::filesystem::path();
    std::filesystem::path dir = db.empty() ? kv::PrefsStore::DefaultDataDir() : db.parent_path();
    kv::ServiceSettings& settings = kv::ServiceSettings::Instance();
    settings.Load(dir / kv::ServiceSettings::kFileName);
    s.sendingOn = settings.GetBool("analytics.enabled", true);
    kv::EventOutbox::Instance().Open(db);

    kv::OtlpUploaderConfig c;
    c.endpoint = settings.GetString("analytics.endpoint");
    c.apiKey = settings.GetString("analytics.api_key");
    c.serviceVersion = "1.0";
    c.installId = InstallId();
    c.timeoutMs = long(settings.GetNumber("analytics.timeout_ms", 5000));
    c.minBackoff = settings.GetNumber("analytics.min_backoff_s", 1);
    c.idleWait = settings.GetNumber("analytics.idle_wait_s", 5);
    // Without an endpoint no uploader exists and appended events simply stay in the outbox.
    if (s.sendingOn && !c.endpoint.empty()) {
        s.uploader = std::make_unique<kv::OtlpUploader>(kv::EventOutbox::Instance(), c);
        s.uploader->Start();
    }
    SWRVE_Resources_Listener::Request();
    // Analytics can start without an engine; the object that drives the timed reports is then not
    // created, and later Start calls return early without adding it.
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) {
        kv::SceneObject* o = e->CreateObject("analytics");
        e->DontDestroyOnLoad(o);
        o->AddComponent<KeepSWRVEOnLoad>();
        o->AddComponent<SWRVE_Attributes_Manager>();
    }
}

void AnalyticsRuntime::Stop() {
    State& s = S();
    if (!s.started) return;
    // Queued rows are written first, so the final sends below can include them.
    kv::EventOutbox::Instance().Flush();
    if (s.uploader) {
        // The background work has to end before SendOnce is called from this thread, or both could
        // be sending from the outbox at once.
        s.uploader->Stop();
        // A last few batches, so a short session's events leave before the process does; a
        // failure ends it and the rest waits in the outbox for the next session.
        for (int i = 0; i < 20 && s.uploader->SendOnce() == kv::OtlpUploader::Result::Sent; ++i) {
        }
        // The uploader was built on the outbox, so it goes before the outbox closes.
        s.uploader.reset();
    }
    kv::EventOutbox::Instance().Close();
    s.started = false;
}

void AnalyticsRuntime::Reset() {
    // Stop comes first because it still needs the uploader and outbox; if nothing was started it
    // returns at once and the fields below are reset all the same.
    Stop();
    State& s = S();
    s.client = nullptr;
    s.sendingOn = true;
    s.sent = 0;
    s.wallClock = nullptr;
    s.outboxClient.initialised = true;
    SWRVE_Resources_Listener::Reset();
    SWRVE_MessageListener::Reset();
    KeepSWRVEOnLoad::objectCreated = false;
    CustomPushNotificationListener::Reset();
}
