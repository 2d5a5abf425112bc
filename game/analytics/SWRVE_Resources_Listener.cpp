/*
 * Gets tuning values from a configured URL or a local file and applies them through
 * ResourcesManager. Request starts the work; Frame finishes it once per request, when the client
 * is initialised and a started fetch is done. The shared record starts as delivered, so Frame does
 * nothing before the first Request.
 */
#include "game/analytics/SWRVE_Resources_Listener.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/net/HttpFetch.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/ServiceSettings.h"

bool SWRVE_Resources_Listener::Initialised = false;

namespace {
constexpr const char* kWhere = "SWRVE_Resources_Listener";
constexpr const char* kLocalFile = "remote_resources.json";

struct Pending {
    std::unique_ptr<kv::HttpFetch> fetch;
    std::optional<std::string> localText;
    bool delivered = true;
};
Pending& P() {
    static Pending p;
    return p;
}

// The source name is used just for the log. Text that does not parse is reported as a failed fetch
// and never applied.
void Deliver(const std::string& text, const std::string& from) {
    std::string error;
    auto r = SWRVE_Resources_Listener::Parse(text, error);
    if (!r) {
        kv::Log::Warning(kWhere, from + ": " + error + "; the tuning values stay as they are");
        ResourcesManager::ResourcesFetchFailed();
        return;
    }
    ResourcesManager::ApplyResources(*r);
}
}  // namespace

std::optional<ResourcesManager::Resources> SWRVE_Resources_Listener::Parse(const std::string& text,
                                                                           std::string& error) {
    return ResourcesManager::ParseResources(text, "", error);
}

void SWRVE_Resources_Listener::Request() {
    Pending& p = P();
    // Drops what an earlier request left, so its result cannot be applied as the answer to this
    // one.
    p.fetch.reset();
    p.localText.reset();
    p.delivered = false;
    const kv::ServiceSettings& s = kv::ServiceSettings::Instance();
    std::string url = s.GetString("remote.resources_url");
    // A configured URL takes precedence: the file is not read then, nor after a failed fetch.
    if (!url.empty()) {
        p.fetch = std::make_unique<kv::HttpFetch>();
        p.fetch->Start(url, long(s.GetNumber("remote.timeout_ms", 5000)));
        return;
    }
    kv::PrefsStore& prefs = kv::PrefsStore::Instance();
    std::filesystem::path dir =
        prefs.IsOpen() ? prefs.Path().parent_path() : kv::PrefsStore::DefaultDataDir();
    std::ifstream in(dir / kLocalFile, std::ios::binary);
    // The request stays undelivered, so Frame still sets Initialised without a file.
    if (!in) return;  // nothing to apply: the built-in and shipped values stay
    std::stringstream ss;
    ss << in.rdbuf();
    p.localText = ss.str();
}

void SWRVE_Resources_Listener::Frame(bool clientInitialised) {
    Pending& p = P();
    if (p.delivered || !clientInitialised) return;
    if (p.fetch) {
        if (!p.fetch->Done()) return;
        kv::HttpFetch::Result r = p.fetch->Take();
        p.fetch.reset();
        // Marked before the outcome is checked, so a failed fetch is not repeated until the next
        // Request.
        p.delivered = Initialised = true;
        if (!r.ok) {
            kv::Log::Warning(kWhere, "the remote tuning values could not be fetched: " + r.error);
            ResourcesManager::ResourcesFetchFailed();
            return;
        }
        Deliver(r.body, "remote resources");
        return;
    }
    p.delivered = Initialised = true;
    if (p.localText) Deliver(*p.localText, kLocalFile);
}

void SWRVE_Resources_Listener::Reset() {
    P().fetch.reset();
    P().localText.reset();
    P().delivered = true;
    Initialised = false;
}
