// Device vibration through SDL haptics when the device has a rumble motor; nothing otherwise.
#pragma once

namespace kv {

class Vibration {
  public:
    // A short buzz. Quietly does nothing when no haptic device is present.
    static void Vibrate(float seconds = 0.4f, float strength = 0.75f);
    static bool available();
    // How many vibrations were asked for (tests and the headless runner read it).
    static int requestCount();
    static void Shutdown();
};

// The name game code calls on handhelds.
class Handheld {
  public:
    static void Vibrate() { Vibration::Vibrate(); }
};

}  // namespace kv
