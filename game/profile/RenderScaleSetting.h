// The player's render scale, kept in the preferences store under "renderScale": 0 is the
// automatic mode (the default: the scene is drawn as large as the frame budget allows), anything
// else a fixed scale from 0.35 to 1 of the window's size.
#pragma once

class RenderScaleSetting {
  public:
    RenderScaleSetting() = delete;
    static constexpr const char* kKey = "renderScale";
    // The stored value; one that is not a number, or out of range, is logged and read as the
    // automatic mode (the store keeps it until a valid one is saved over it).
    static float Load();
    // Stores 0 (automatic) or a scale in [0.35, 1]; refuses anything else and returns false.
    static bool Save(float value);
};
