/*
 * Keeps the state of one-time and daily events as text in the preferences store, so objects with
 * the same name share one state. After the first session, asking does not mark an event as done;
 * it stays available until Consume() is called.
 */
#include "game/profile/SingleEvent.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/profile/GameSettings.h"

SingleEvent::SingleEvent(std::string n, std::string i) : name(std::move(n)), id(std::move(i)) {}

bool SingleEvent::firstTime() const {
    if (GameSettings::Number_of_sessions() < 2) {
        Consume();
        return false;
    }
    return kv::PrefsStore::Instance().GetString(name, "") != id;
}

void SingleEvent::Consume() const {
    kv::PrefsStore::Instance().SetString(name, id);
}

SingleEventPerDay::SingleEventPerDay(std::string n) : name(std::move(n)) {}

DateTime SingleEventPerDay::lastTime() const {
    const DateTime fallback = DateTime::Sentinel();
    // The default is passed as text, so a missing key takes the same parsing path as a stored
    // value.
    std::string text = kv::PrefsStore::Instance().GetString(key(), fallback.ToStoredText());
    if (auto t = DateTime::FromStoredText(text)) return *t;
    kv::Log::Warning("SingleEventPerDay",
                     "stored \"" + key() + "\" is not a date-time (\"" + text + "\"); using the default");
    return fallback;
}

bool SingleEventPerDay::Available() const {
    return DateTime::Now() - lastTime() > 23 * DateTime::TicksPerHour;
}

void SingleEventPerDay::Consume() const {
    kv::PrefsStore::Instance().SetString(key(), DateTime::Today().ToStoredText());
}
