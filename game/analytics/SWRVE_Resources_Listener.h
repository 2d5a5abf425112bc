// Brings the remote tuning values in: fetched from "remote.resources_url" by a worker thread
// when that setting is set, else read from "remote_resources.json" in the data folder when there
// is one. The values are applied on the frame thread, once the analytics client is initialised,
// through `ResourcesManager::ApplyResources` (a bad value keeps the old one and is logged); a
// fetch that fails resets only the difficulty. Nothing waits for the server: a slow one is cut
// off by "remote.timeout_ms" (default 5000).
#pragma once

#include <optional>
#include <string>

#include "game/profile/ResourcesManager.h"

class SWRVE_Resources_Listener {
  public:
    static bool Initialised;  // resources were asked for

    // {"<uid>": {"<attribute>": "<text or number>"}}: anything else is refused with `error`
    // naming where; entries of the wrong shape are skipped with a log line.
    static std::optional<ResourcesManager::Resources> Parse(const std::string& text, std::string& error);

    // Asks for the resources once (called when the analytics runtime starts).
    static void Request();
    // Every frame: delivers what has arrived.
    static void Frame(bool clientInitialised);
    static void Reset();
};
