/*
 * Turns SDL controller events into key presses and releases injected into Input. Each event
 * updates the state of one open Pad, then Sync merges the pads and injects just the keys whose
 * merged state differs from what was last sent. Pads are kept by SDL joystick instance id, added
 * on a connect event and erased on a disconnect. While device input is off, connects and
 * disconnects are still tracked but no key is injected.
 */
#include "engine/input/GameController.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace kv {
namespace {

constexpr KeyCode kFirstPad = KeyCode::PadUp;
// Covers the codes from PadUp up to but not including PadLost, which Close injects directly. Slot
// and Sync need those codes to be consecutive.
constexpr size_t kPadKeys = size_t(KeyCode::PadLost) - size_t(kFirstPad);

// Buttons and axes are kept apart so that the d-pad and the stick can hold the same key: letting
// the stick go back to the middle does not release a direction the d-pad still holds.
struct Pad {
    SDL_GameController* gc = nullptr;
    std::array<bool, kPadKeys> buttons{};  // pressed through buttons (d-pad included)
    std::array<bool, kPadKeys> axes{};     // pressed through the stick and the trigger
};

struct State {
    std::map<SDL_JoystickID, Pad> pads;
    std::array<bool, kPadKeys> sent{};  // what Input was last told
};
State& S() {
    static State s;
    return s;
}

size_t Slot(KeyCode k) {
    return size_t(k) - size_t(kFirstPad);
}

// Tells Input about every key whose combined state (any controller, any source) changed.
void Sync() {
    State& s = S();
    for (size_t i = 0; i < kPadKeys; ++i) {
        bool held = false;
        // A key is held while at least one source on one pad holds it, so two pads pressing PadA
        // give one press, and the release comes when the second lets go.
        for (auto& [id, p] : s.pads) held = held || p.buttons[i] || p.axes[i];
        if (held != s.sent[i]) {
            s.sent[i] = held;
            Input::InjectKey(KeyCode(size_t(kFirstPad) + i), held);
        }
    }
}

KeyCode FromButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::PadRight;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::PadY;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::PadBack;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::PadRightShoulder;
        default:
            return KeyCode::None;
    }
}

// One direction of travel with hysteresis: pressed past kPressAt, released below kReleaseAt.
void Travel(Pad& p, KeyCode k, float amount) {
    // Between the two thresholds the old state stays: 0.55 presses, 0.4 keeps the key held, 0.25
    // releases it.
    bool& on = p.axes[Slot(k)];
    if (amount >= GameControllers::kPressAt) on = true;
    if (amount < GameControllers::kReleaseAt) on = false;
}

// Takes SDL's device index, which is good only for opening. Later events carry the instance id, so
// that becomes the map key.
void Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning("GameControllers", std::string("cannot open a controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    Pad& p = S().pads[id];
    // SDL hands back the same pointer for a controller that is already open, so only a different
    // handle is closed here.
    if (p.gc && p.gc != gc) SDL_GameControllerClose(p.gc);
    p.gc = gc;
    const char* name = SDL_GameControllerName(gc);
    Log::Info("GameControllers", std::string("controller connected: ") + (name ? name : "unnamed"));
}

void Close(SDL_JoystickID id) {
    auto it = S().pads.find(id);
    if (it == S().pads.end()) return;
    SDL_GameControllerClose(it->second.gc);
    // Erased before Sync, so whatever this pad alone held now reads as released.
    S().pads.erase(it);
    Log::Info("GameControllers", "controller disconnected");
    if (!Input::deviceInput()) return;
    Sync();
    // Both events land in one frame's queue. GetKeyDown and GetKeyUp are then both true for
    // PadLost in that frame, and GetKey is false once it has been applied.
    Input::InjectKey(KeyCode::PadLost, true);
    Input::InjectKey(KeyCode::PadLost, false);
}

}  // namespace

bool GameControllers::Start() {
    // The subsystem may already be running, from an earlier call or started elsewhere.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("GameControllers", std::string("no game controller support: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool GameControllers::HandleSdlEvent(const SDL_Event& e) {
    // A replay takes nothing from the controllers, but still keeps track of which are plugged in.
    if (!Input::deviceInput() && e.type != SDL_CONTROLLERDEVICEADDED && e.type != SDL_CONTROLLERDEVICEREMOVED)
        return e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP ||
               e.type == SDL_CONTROLLERAXISMOTION;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; in the removal event below it is an instance id.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = S().pads.find(e.cbutton.which);
            KeyCode k = FromButton(e.cbutton.button);
            if (it == S().pads.end() || k == KeyCode::None) return true;
            it->second.buttons[Slot(k)] = e.type == SDL_CONTROLLERBUTTONDOWN;
            Sync();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = S().pads.find(e.caxis.which);
            if (it == S().pads.end()) return true;
            Pad& p = it->second;
            // SDL's range is -32768 to 32767, so the lowest value would come out just under -1
            // without the clamp.
            const float v = std::max(-1.f, float(e.caxis.value) / 32767.f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    // Both directions are fed on each event so that one lets go as the other takes
                    // over: at v = -0.6 PadLeft gets 0.6 and presses, while PadRight gets -0.6 and
                    // releases.
                    Travel(p, KeyCode::PadLeft, -v);
                    Travel(p, KeyCode::PadRight, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y points down
                    Travel(p, KeyCode::PadUp, -v);
                    Travel(p, KeyCode::PadDown, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    Travel(p, KeyCode::PadRightTrigger, v);
                    break;
                default:
                    break;
            }
            Sync();
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

int GameControllers::connected() {
    return int(S().pads.size());
}

void GameControllers::CloseAll() {
    for (auto& [id, p] : S().pads)
        if (p.gc) SDL_GameControllerClose(p.gc);
    // Clears `sent` too, without injecting releases into Input.
    S() = State{};
}

}  // namespace kv
