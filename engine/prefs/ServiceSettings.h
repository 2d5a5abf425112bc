// Settings of the outside services: endpoints, app ids, keys and switches, read from
// "services.json" in the data folder (a flat JSON object, "analytics.endpoint": "...").
//
// Contract:
// - Secrets and ids live only here, never in code; nothing in this class logs a value, only
//   the names of keys it refused.
// - A missing file gives every default; a file that is not a JSON object, or a key of the wrong
//   type, is logged by name and that value keeps its default.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace kv {

class ServiceSettings {
  public:
    static constexpr const char* kFileName = "services.json";

    static ServiceSettings& Instance();

    // Replaces the settings with those of `file`; false when a file exists but is bad.
    bool Load(const std::filesystem::path& file);
    void Clear() { values_.clear(); }
    void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    void Set(const std::string& key, double value) { values_[key] = value; }
    void Set(const std::string& key, bool value) { values_[key] = value; }

    std::string GetString(const std::string& key, const std::string& def = "") const;
    double GetNumber(const std::string& key, double def) const;
    bool GetBool(const std::string& key, bool def) const;

  private:
    std::map<std::string, std::variant<std::string, double, bool>> values_;
};

}  // namespace kv
