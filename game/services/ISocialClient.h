// The social network and the store as the game sees them, and their local providers.
//
// Contract:
// - Every action reports back exactly once through `done(success)`, so no button is left in
//   its loading state; a provider that cannot act reports failure.
// - `LocalSocialClient` shares by writing an image (a score card drawn in code) and the text
//   into "shared/" in the data folder; likes and store pages open the address the settings name
//   ("social.fan_page_url", "social.sibling_page_url", "store.listing_url",
//   "store.developer_url"), and fail when none is set. Addresses are never logged.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

enum class SocialAction { ShareScore, ShareApplication, ShareNewRecord, LikeFanPage, LikeSiblingPage };

class ISocialClient {
  public:
    virtual ~ISocialClient() = default;
    virtual void Perform(SocialAction action, const std::string& text, int score,
                         std::function<void(bool success)> done) = 0;
    // Opens a page named by a settings key; false when none is set or it could not open.
    virtual bool OpenPage(const std::string& settingsKey, const std::string& query = "") = 0;
};

class LocalSocialClient : public ISocialClient {
  public:
    void Perform(SocialAction action, const std::string& text, int score,
                 std::function<void(bool success)> done) override;
    bool OpenPage(const std::string& settingsKey, const std::string& query = "") override;
    // Where shares are written ("shared/" under the data folder).
    static std::filesystem::path ShareDir();
    // Opening a page goes through this (tests replace it); default: the platform's browser.
    static std::function<bool(const std::string& url)>& Opener();
};

class SocialServices {
  public:
    static ISocialClient& Client();
    static void SetClient(ISocialClient* client);  // not owned; null: the local client
};
