// The game's tuning values: chest damage and frequency, health-pack frequency, fuel burn, truck
// damage and the texts and countdowns of the wrecked-car menu. All values are static and start at
// their built-in defaults; remote resources (a resource id with named attributes, every value a
// text) replace them when they arrive. Offline, the same resources come from a local file,
// content/remote_resources.json, shaped as {"<resource id>": {"<attribute>": "<value>", ...}, ...};
// a missing file keeps the defaults, a bad one is logged and ignored, a bad value leaves its field.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "game/util/SingletonBehaviour.h"

class ResourcesManager : public SingletonBehaviour<ResourcesManager> {
  public:
    KV_COMPONENT(ResourcesManager)
  public:
    // resource id -> attribute -> value text
    using Resources = std::map<std::string, std::map<std::string, std::string>>;

    static std::string M_OutOfHP_D__tittle;
    static float M_OutOfHP_D__time_counter;
    static std::string M_CarIsSmashed_D__tittle;
    static float M_CarIsSmashed_D__time_counter;
    static float DifficultyProperty;
    static float SkullboxDMGProperty;
    static float SkullboxFrequencyProperty;
    static float HealthPackDistributionProperty;
    static float FuelProperty;
    static float TruckRearDMG;
    static float TruckSideDMG;
    // Weight of the mystery chest among what traffic throws (beside gold's 0.5).
    static float MysteryChestFrequencyProperty;

    static float DamageChestDistribution();
    static float DamageChestDMG() { return SkullboxDMGProperty; }
    static float HealthPacksDistribution();
    static float PlaneHardness();
    static float MysteryChestDistribution() { return MysteryChestFrequencyProperty; }
    static float FloatBurning();

    // Stores every value whose resource id and attribute are both present.
    static void ApplyResources(const Resources& resources);
    // The resource fetch failed: only the difficulty goes back to its default.
    static void ResourcesFetchFailed();
    // {"<uid>": {"<attribute>": "<text or number>"}}: anything else is refused with `error`;
    // entries of the wrong shape are skipped with a log line that starts with `from` when it is set.
    static std::optional<Resources> ParseResources(const std::string& text, const std::string& from,
                                                   std::string& error);
    // Reads a local resources file; false when it is missing or unreadable (the values stay).
    static bool LoadLocalResources(const std::string& path);
    static std::string LocalResourcesPath();
    // Every value back to its default.
    static void ResetToDefaults();

    // At creation the local resources file is read, when there is one.
    void Awake() override;
};
