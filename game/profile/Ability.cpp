/*
 * Ties one upgrade's stored level to its table. The constructor reads the level before addLevel()
 * fills the table, so value and price lookups clamp it first, and getNext() writes each raise back
 * at once.
 */
#include "game/profile/Ability.h"

#include <algorithm>

#include "engine/prefs/PrefsStore.h"

Ability::Ability(std::string n) : name(std::move(n)) {
    load();
}

void Ability::addLevel(int p, int v) {
    price.push_back(p);
    val.push_back(v);
}

int Ability::levelIndex() const {
    // With five levels a stored 9 reads as 4 and a -2 as 0. An empty table also gives 0, so
    // currentVal() tests for that first.
    return std::clamp(level, 0, std::max(count() - 1, 0));
}

int Ability::currentVal() const {
    return val.empty() ? 0 : val[size_t(levelIndex())];
}

int Ability::priceNext() const {
    int next = levelIndex() + 1;
    return next < int(price.size()) ? price[size_t(next)] : 0;
}

void Ability::getNext() {
    if (isMax()) return;
    level = levelIndex() + 1;
    save();
}

void Ability::save() const {
    kv::PrefsStore::Instance().SetInt(key(), level);
}

void Ability::load() {
    level = kv::PrefsStore::Instance().GetInt(key(), 0);
}

std::string Ability::stringA() const {
    return info + " " + pre_format + std::to_string(currentVal()) + post_format;
}

std::string Ability::stringB() const {
    if (isMax() || val.empty()) return "";
    return "buy " + pre_format + std::to_string(val[size_t(levelIndex() + 1)]) + post_format + " for";
}
