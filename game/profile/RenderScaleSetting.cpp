#include "game/profile/RenderScaleSetting.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderScale.h"

namespace {
bool Valid(float v) {
    return v == 0 || (v >= kv::kMinRenderScale && v <= kv::kMaxRenderScale);
}
}  // namespace

float RenderScaleSetting::Load() {
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    if (!s.HasKey(kKey)) return 0;
    const float v = s.GetFloat(kKey, NAN);  // NaN for a value stored as text or a whole number
    if (std::isfinite(v) && Valid(v)) return v;
    // Stored as a whole number, 0 and 1 still mean what they say.
    if (const int i = s.GetInt(kKey, -1); std::isnan(v) && (i == 0 || i == 1)) return float(i);
    kv::Log::Warning("RenderScaleSetting", std::string("stored \"") + kKey + "\" is " +
                                               (std::isnan(v) ? "not a number" : std::to_string(v)) +
                                               ", not 0 (automatic) or 0.35 to 1; using the automatic mode");
    return 0;
}

bool RenderScaleSetting::Save(float value) {
    if (!std::isfinite(value) || !Valid(value)) return false;
    kv::PrefsStore::Instance().SetFloat(kKey, value);
    return true;
}
