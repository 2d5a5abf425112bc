// A countdown display of the in-run menus, in real time (it runs while the run is frozen), shown
// with two split-flap digits in seconds up to a minute and in minutes above. What happens at zero
// depends on `type`: 0 grants a free fuel refill, 1 leaves the run (saving it first), 2 nothing
// (a 30-minute countdown). The owner sets `timeToEnd`, `run` and `finished` before showing it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "game/modes/TimeCountDigitInst.h"

class TimeCount : public kv::Component {
    KV_COMPONENT(TimeCount)
  public:
    static constexpr float NotSet = -100;

    float timeToEnd = NotSet;
    bool run = true;
    bool finished = false;
    bool sec = true;
    int type = 1;
    std::vector<kv::Handle<TimeCountDigitInst>> timeCountDigit;  // 0 = tens, 1 = units
    kv::Handle<kv::TextMesh> timeUnitText;

    // The two digits shown for a time, and whether it counts in seconds.
    static int UnitsDigit(float t, bool seconds);
    static int TensDigit(float t, bool seconds);

    void Start() override;
    void Update() override;

  private:
    void ShowUnit();
    void SetDigits(bool atOnce);
    void End();
};
