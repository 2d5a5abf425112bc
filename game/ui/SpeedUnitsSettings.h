// The vibration and speed-unit settings and the small texts that show speeds and records.
// - VibrationsOnOf: the vibration switch (the profile's `vibration`, stored with the controls).
// - ChangeSpeedUnits: switches km/h and MPH (the profile's `IsKM`); its own label names the unit
//   a touch switches to ("Miles PH?" while in km/h, "Km PH?" while in MPH).
// - VelocityUnitText: the unit label. velocityRecordTextUpdate: the speed record through the
//   VelocityText on its object. scoreRecordUpdateText: the best score (record slot 0).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "game/player/MenuButton.h"
#include "game/ui/ButtonSwitcher.h"
#include "game/ui/VelocityText.h"

class VibrationsOnOf : public kv::Component {
    KV_COMPONENT(VibrationsOnOf)
  public:
    kv::Handle<ButtonSwitcher> button;
    void OnEnable() override;
    void OnDisable() override;
    void OnChange();

  private:
    int token_ = 0;
};

class VelocityUnitText : public kv::Component {
    KV_COMPONENT(VelocityUnitText)
  public:
    void Start() override { updateText(); }
    void updateText();
};

class ChangeSpeedUnits : public MenuButton {
    KV_COMPONENT(ChangeSpeedUnits)
  public:
    bool selfText = true;
    kv::Handle<VelocityText> _velocityText;
    kv::Handle<VelocityUnitText> _velocityUnitText;
    kv::Handle<kv::TextMesh> label;  // the button's own text; the one under it when unset

    void Start() override;
    void OnTouch() override;
    using Touchable::OnTouch;
    void SelfText();
};

class velocityRecordTextUpdate : public kv::Component {
    KV_COMPONENT(velocityRecordTextUpdate)
  public:
    void Start() override;
    void OnEnable() override { Start(); }
};

class scoreRecordUpdateText : public kv::Component {
    KV_COMPONENT(scoreRecordUpdateText)
  public:
    void Start() override;
    void OnEnable() override { Start(); }
};
