/*
 * Carries out social actions on the local machine. Perform writes a share as a numbered text file
 * with a score card image, or opens a page from the settings for a like, and calls done before it
 * returns. SocialServices hands out this client unless SetClient replaced it, so callers reach
 * either through the same interface.
 */
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/ServiceSettings.h"
#include "engine/render/Screenshot.h"
#include "game/services/ISocialClient.h"

namespace {
constexpr const char* kWhere = "LocalSocialClient";

// A 320x160 card: a dusk sky over a road, with the score as a row of bars.
std::vector<uint8_t> ScoreCard(int score, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    // One bar per 100 points, starting from one: 0 gives 1, 750 gives 8, and 1900 or more gives
    // all 20.
    int bars = std::min(20, score / 100 + 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            float t = float(y) / float(h);
            p[0] = uint8_t(250 - 180 * t), p[1] = uint8_t(120 - 60 * t), p[2] = uint8_t(60 + 80 * t),
            p[3] = 255;
            // Later writes paint over earlier ones. At a height of 160 the road starts at row 107
            // and the lane mark covers rows 132 to 134.
            if (y > h * 2 / 3) p[0] = p[1] = p[2] = 40;  // the road
            if (y > h * 5 / 6 - 2 && y < h * 5 / 6 + 2 && (x / 16) % 2 == 0)
                p[0] = p[1] = p[2] = 230;  // lane mark
            // At a width of 320 each slot is 16 pixels, 3 of gap and 13 of bar. The width must be
            // at least 20, or this divides by zero.
            int bar = x / (w / 20);
            if (bar < bars && y > h / 6 && y < h / 3 && x % (w / 20) > 2) p[0] = 255, p[1] = 220, p[2] = 40;
        }
    return px;
}
}  // namespace

std::function<bool(const std::string&)>& LocalSocialClient::Opener() {
    static std::function<bool(const std::string&)> f = [](const std::string& url) {
        return kv::Application::OpenURL(url);
    };
    return f;
}

std::filesystem::path LocalSocialClient::ShareDir() {
    kv::PrefsStore& prefs = kv::PrefsStore::Instance();
    std::filesystem::path dir =
        prefs.IsOpen() ? prefs.Path().parent_path() : kv::PrefsStore::DefaultDataDir();
    return dir / "shared";
}

bool LocalSocialClient::OpenPage(const std::string& settingsKey, const std::string& query) {
    std::string url = kv::ServiceSettings::Instance().GetString(settingsKey);
    if (url.empty()) {
        kv::Log::Info(kWhere, "no address is set for " + settingsKey);
        return false;
    }
    // The query is appended as it stands, so the caller supplies any separator.
    return Opener()(url + query);
}

void LocalSocialClient::Perform(SocialAction action, const std::string& text, int score,
                                std::function<void(bool)> done) {
    bool ok = false;
    switch (action) {
        case SocialAction::ShareScore:
        case SocialAction::ShareApplication:
        case SocialAction::ShareNewRecord: {
            std::error_code ec;
            std::filesystem::path dir = ShareDir();
            std::filesystem::create_directories(dir, ec);
            // Finds the first number without a text file: with share-0 and share-1 present, n ends
            // at 2. An error makes exists return false, which ends the loop.
            int n = 0;
            while (std::filesystem::exists(dir / ("share-" + std::to_string(n) + ".txt"), ec)) ++n;
            std::string stem = "share-" + std::to_string(n);
            std::ofstream(dir / (stem + ".txt")) << text << "\n";
            // The loop's exists calls have reset ec, so a failed create_directories can show up
            // here as a missing text file. The image is written only once the text file is there.
            ok = !ec && std::filesystem::exists(dir / (stem + ".txt"), ec) &&
                 kv::Screenshot::WritePng((dir / (stem + ".png")).string(), ScoreCard(score, 320, 160), 320,
                                          160);
            if (!ok) kv::Log::Warning(kWhere, "the share could not be written into " + dir.string());
            break;
        }
        case SocialAction::LikeFanPage:
            ok = OpenPage("social.fan_page_url");
            break;
        case SocialAction::LikeSiblingPage:
            ok = OpenPage("social.sibling_page_url");
            break;
    }
    if (done) done(ok);
}

namespace {
ISocialClient*& Injected() {
    static ISocialClient* c = nullptr;
    return c;
}
}  // namespace

ISocialClient& SocialServices::Client() {
    static LocalSocialClient local;
    return Injected() ? *Injected() : local;
}

void SocialServices::SetClient(ISocialClient* client) {
    Injected() = client;
}
