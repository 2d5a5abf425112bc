// A speed shown in the player's unit: `speed` in the game's internal units, written into the text
// on the same object as a whole number in km/h or MPH, with the unit label when `unit` is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"

class VelocityText : public kv::Component {
    KV_COMPONENT(VelocityText)
  public:
    float speed = 0;
    bool unit = false;
    kv::Handle<kv::TextMesh> text;       // the text written; the one on this object when unset
    kv::Handle<kv::TextMesh> unitLabel;  // optional: the unit goes here instead of after the value

    void updateText();
    void Start() override;
    void Update() override;
};
