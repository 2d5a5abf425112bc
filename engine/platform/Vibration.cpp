/*
 * Opens the first SDL haptic device that can rumble, on first use, and keeps it in one shared
 * state until Shutdown, so later calls only clamp their arguments and play.
 */
#include "engine/platform/Vibration.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace kv {
namespace {
struct HapticState {
    bool probed = false;
    SDL_Haptic* haptic = nullptr;
    int requests = 0;
};
HapticState& H() {
    static HapticState h;
    return h;
}
void Probe() {
    HapticState& h = H();
    if (h.probed) return;
    // Set before the search, so a failed one isn't repeated on every call; only Shutdown allows
    // another.
    h.probed = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;  // no haptics: vibration is a no-op
    for (int i = 0; i < SDL_NumHaptics() && !h.haptic; ++i) {
        SDL_Haptic* d = SDL_HapticOpen(i);
        if (!d) continue;
        if (SDL_HapticRumbleSupported(d) == SDL_TRUE && SDL_HapticRumbleInit(d) == 0)
            h.haptic = d;
        else
            SDL_HapticClose(d);
    }
    if (h.haptic) Log::Info("Vibration", "rumble device found");
}
}  // namespace

void Vibration::Vibrate(float seconds, float strength) {
    HapticState& h = H();
    // Counted before the device check, so requests add up without a motor too.
    ++h.requests;
    Probe();
    if (!h.haptic) return;
    // 0.4 s gives 400 ms; 9 s is cut to 5000 ms.
    Uint32 ms = Uint32(std::clamp(seconds, 0.f, 5.f) * 1000);
    SDL_HapticRumblePlay(h.haptic, std::clamp(strength, 0.f, 1.f), ms);
}

bool Vibration::available() {
    Probe();
    return H().haptic != nullptr;
}

int Vibration::requestCount() {
    return H().requests;
}

void Vibration::Shutdown() {
    HapticState& h = H();
    if (h.haptic) SDL_HapticClose(h.haptic);
    h.haptic = nullptr;
    if (h.probed) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    h.probed = false;
}

}  // namespace kv
