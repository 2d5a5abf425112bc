/*
 * Parses one flat JSON object into a map of text, number and boolean values, then answers typed
 * lookups from it. Loading replaces the whole map. A getter returns the caller's default both for
 * an absent key and for a value of another type, but logs only the second.
 */
#include "engine/prefs/ServiceSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace kv {

ServiceSettings& ServiceSettings::Instance() {
    static ServiceSettings s;
    return s;
}

bool ServiceSettings::Load(const std::filesystem::path& file) {
    // Cleared before the file is opened, so values of an earlier load never survive a missing or
    // bad file.
    values_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value. That is not an object
    // either, so the check below catches both cases.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) {
        Log::Error("ServiceSettings",
                   file.string() + " is not a JSON object; the services keep their defaults");
        return false;
    }
    bool ok = true;
    // An entry of another kind, such as null or an array, is skipped and makes the result false,
    // while the other entries still load. Numbers become double, so integers beyond 2^53 can lose
    // digits.
    for (auto& [k, v] : j.items()) {
        if (v.is_string())
            values_[k] = v.get<std::string>();
        else if (v.is_boolean())
            values_[k] = v.get<bool>();
        else if (v.is_number())
            values_[k] = v.get<double>();
        else {
            Log::Warning("ServiceSettings",
                         file.string() + ": '" + k + "' must be a text, a number or true/false");
            ok = false;
        }
    }
    return ok;
}

std::string ServiceSettings::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // Types must match exactly: a stored number 5 is not turned into "5".
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    Log::Warning("ServiceSettings", "'" + key + "' must be a text");
    return def;
}

double ServiceSettings::GetNumber(const std::string& key, double def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* d = std::get_if<double>(&it->second)) return *d;
    Log::Warning("ServiceSettings", "'" + key + "' must be a number");
    return def;
}

bool ServiceSettings::GetBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    Log::Warning("ServiceSettings", "'" + key + "' must be true or false");
    return def;
}

}  // namespace kv
