// One split-flap digit of a countdown. Four faces show digits from a strip of ten by texture
// offset (face 0: upper half of the new digit, 1: front of the flap, 2: back of the flap, 3: lower
// half of the old digit); the flap turns on its hinge's x axis. A flip takes 0.24 s of real time,
// so it runs in frozen menus too. Any integer shows its last decimal digit.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class TimeCountDigitInst : public kv::Component {
    KV_COMPONENT(TimeCountDigitInst)
  public:
    std::vector<kv::Handle<kv::SceneObject>> charts;  // the four faces
    kv::Handle<kv::SceneObject> axis;                 // the flap's hinge
    int previousDigit = 0;
    int nextDigit = 0;
    bool run = false;
    float _lerp = 0;

    void Set(int i) { nextDigit = i; }
    // Shows the digit at rest at once and starts the digit.
    void StartAt(int i);

    // The digit 0..9 an integer shows, and the texture offset of the strip that shows it.
    static int ShownDigit(int i);
    static float StripOffset(int i) { return ShownDigit(i) / 10.f; }
    // The digit a face shows now (-1 for a missing face).
    int FaceDigit(int face) const;
    bool FaceShown(int face) const;

    void Update() override;

  private:
    void ShowAtRest();
    void ShowFace(int face, int digit);
    void SetFaceActive(int face, bool on);
};
