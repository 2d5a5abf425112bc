/*
 * Keeps the tuning values in static fields and derives from them the rates that the game asks for.
 * Text from the local file goes through ParseResources() into a map of strings, and
 * ApplyResources() then converts the entries it knows and copies them into the fields. A field
 * keeps its present value when its entry is missing or is not a finite number. The rates are
 * worked out at each call, so a newly applied value counts at once.
 */
#include "game/profile/ResourcesManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentDir.h"
#include "engine/core/Log.h"
#include "game/profile/GameSettings.h"

namespace {

constexpr const char* kWhere = "ResourcesManager";

// Clamping t keeps the result between a and b however large a tuning value gets.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The returned pointer refers into r, so it holds only while that entry stays in the map; null
// means the resource or the attribute is missing.
const std::string* Find(const ResourcesManager::Resources& r, const char* uid, const char* attribute) {
    auto res = r.find(uid);
    if (res == r.end()) return nullptr;
    auto a = res->second.find(attribute);
    return a == res->second.end() ? nullptr : &a->second;
}

void ApplyText(const ResourcesManager::Resources& r, const char* uid, const char* attribute,
               std::string& field) {
    if (const std::string* v = Find(r, uid, attribute)) field = *v;
}

void ApplyFloat(const ResourcesManager::Resources& r, const char* uid, const char* attribute, float& field) {
    const std::string* v = Find(r, uid, attribute);
    if (!v) return;
    // Parsed without the locale, so "0.5" means the same everywhere.
    float f = 0;
    const char* b = v->data();
    const char* e = b + v->size();
    while (b < e && *b == ' ') ++b;
    auto [p, ec] = std::from_chars(b, e, f);
    // The whole text has to be the number: " 0.5" gives 0.5, but "0.5x" stops before the end and
    // is refused. from_chars also accepts "inf" and "nan", hence the isfinite test.
    if (ec != std::errc() || p != e || !std::isfinite(f)) {
        kv::Log::Warning(kWhere, std::string("resource ") + uid + "/" + attribute + " is not a number (\"" +
                                     *v + "\"); keeping " + std::to_string(field));
        return;
    }
    field = f;
}

}  // namespace

std::string ResourcesManager::M_OutOfHP_D__tittle = "Your Car is Smashed!";
float ResourcesManager::M_OutOfHP_D__time_counter = 10;
std::string ResourcesManager::M_CarIsSmashed_D__tittle = "Your Car is Smashed!";
float ResourcesManager::M_CarIsSmashed_D__time_counter = 10;
float ResourcesManager::DifficultyProperty = 0.33f;
float ResourcesManager::SkullboxDMGProperty = 0;
float ResourcesManager::SkullboxFrequencyProperty = 0;
float ResourcesManager::HealthPackDistributionProperty = 0.3f;
float ResourcesManager::FuelProperty = 5;
float ResourcesManager::TruckRearDMG = 1;
float ResourcesManager::TruckSideDMG = 1;
float ResourcesManager::MysteryChestFrequencyProperty = 0.002f;

// Repeats the initial values of the definitions above. A default changed in only one of the two
// places would make a reset differ from a fresh start.
void ResourcesManager::ResetToDefaults() {
    M_OutOfHP_D__tittle = "Your Car is Smashed!";
    M_OutOfHP_D__time_counter = 10;
    M_CarIsSmashed_D__tittle = "Your Car is Smashed!";
    M_CarIsSmashed_D__time_counter = 10;
    DifficultyProperty = 0.33f;
    SkullboxDMGProperty = 0;
    SkullboxFrequencyProperty = 0;
    HealthPackDistributionProperty = 0.3f;
    FuelProperty = 5;
    TruckRearDMG = 1;
    TruckSideDMG = 1;
    MysteryChestFrequencyProperty = 0.002f;
}

// A frequency of 0 gives 0.001, 1 gives about 0.331, and from about 3.03 upwards the result stays
// at 1.
float ResourcesManager::DamageChestDistribution() {
    return Lerp(0.001f, 1.0f, SkullboxFrequencyProperty * 0.33f);
}

float ResourcesManager::HealthPacksDistribution() {
    // The two ranges come out at 0.0054 and 0.0027, so a player with fewer than 2 packs gets twice
    // the rate: 0.0162 against 0.0081 at the default distribution of 0.3.
    float l = GameSettings::health() < 2 ? Lerp(0.004f, 0.006f, 0.7f) : Lerp(0.002f, 0.003f, 0.7f);
    return HealthPackDistributionProperty * l / 0.1f;
}

float ResourcesManager::PlaneHardness() {
    return Lerp(0.55f, 0.9f, 0.33f);
}

float ResourcesManager::FloatBurning() {
    // A larger FuelProperty gives a smaller result: the default 5 gives 6. The clamp prevents a
    // division by zero and holds the result between 0.03 and 300.
    return 30.0f / std::clamp(FuelProperty, 0.1f, 1000.0f);
}

// The ids and attribute names must match the resource text exactly, including case, spaces and the
// spelling "Tittle". Fields are applied one by one, so a bad entry does not hold back the others.
void ResourcesManager::ApplyResources(const Resources& r) {
    ApplyText(r, "M_OutOfHP_D", "Tittle", M_OutOfHP_D__tittle);
    ApplyFloat(r, "M_OutOfHP_D", "Time Counter", M_OutOfHP_D__time_counter);
    ApplyText(r, "M_CarIsSmashed_D", "Tittle", M_CarIsSmashed_D__tittle);
    ApplyFloat(r, "M_CarIsSmashed_D", "Time Counter", M_CarIsSmashed_D__time_counter);
    ApplyFloat(r, "SkullboxDMG", "dmg", SkullboxDMGProperty);
    ApplyFloat(r, "SkullboxDMG", "frequency", SkullboxFrequencyProperty);
    ApplyFloat(r, "hp_distribution", "Distribution", HealthPackDistributionProperty);
    ApplyFloat(r, "fuel", "Fuel_Burning", FuelProperty);
    ApplyFloat(r, "truck_damage", "rear_dmg", TruckRearDMG);
    ApplyFloat(r, "truck_damage", "side_dmg", TruckSideDMG);
    ApplyFloat(r, "mystery_box", "frequency", MysteryChestFrequencyProperty);
}

void ResourcesManager::ResourcesFetchFailed() {
    DifficultyProperty = 0.33f;
}

std::string ResourcesManager::LocalResourcesPath() {
    return kv::content::ContentDir() + "/remote_resources.json";
}

std::optional<ResourcesManager::Resources> ResourcesManager::ParseResources(const std::string& text,
                                                                            const std::string& from,
                                                                            std::string& error) {
    // The false turns off exceptions: malformed text comes back as a discarded value, which the
    // next test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object of resources";
        return std::nullopt;
    }
    const std::string at = from.empty() ? "" : from + ": ";
    Resources r;
    for (auto& [uid, attributes] : doc.items()) {
        if (!attributes.is_object()) {
            kv::Log::Warning(kWhere, at + "resource \"" + uid + "\" is not an object; skipped");
            continue;
        }
        // Numbers are turned back into text, so 0.5 and "0.5" reach ApplyFloat() alike. Booleans,
        // nulls and nested values are skipped.
        for (auto& [name, value] : attributes.items()) {
            if (value.is_string())
                r[uid][name] = value.get<std::string>();
            else if (value.is_number())
                r[uid][name] = value.dump();
            else
                kv::Log::Warning(kWhere, at + uid + "/" + name + " is neither text nor a number; skipped");
        }
    }
    return r;
}

bool ResourcesManager::LoadLocalResources(const std::string& path) {
    // With an error code, exists() reports a failed lookup as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::ifstream in(path);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, which fails to parse and ends in the
    // warning below.
    text << in.rdbuf();
    std::string error;
    auto r = ParseResources(text.str(), path, error);
    if (!r) {
        kv::Log::Warning(kWhere, path + ": " + error + "; the tuning values stay as they are");
        return false;
    }
    ApplyResources(*r);
    return true;
}

void ResourcesManager::Awake() {
    LoadLocalResources(LocalResourcesPath());
}
