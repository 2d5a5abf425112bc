/*
 * Opens pages named by settings keys, escaping the post's text into the query.
 */
#include "game/services/TwitterShare.h"

#include <cctype>

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/services/ISocialClient.h"

std::string TwitterShare::UrlEscape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep `isalnum` defined and the table index within 0 to 15 for non-ASCII text.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            // High digit first: a space, 0x20, becomes "%20".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void TwitterShare::OnTouch() {
    SocialServices::Client().OpenPage("social.microblog_compose_url", "?text=" + UrlEscape(kText));
}

void ChartButton::OnTouch() {
    SocialServices::Client().OpenPage("store.developer_url");
    SWRVE_EventsManager::CrossPromotion(area);
}
