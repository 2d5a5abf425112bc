/*
 * Rewrites the label at start and on each update, so a changed speed or unit setting needs no
 * notification.
 */
#include "game/ui/VelocityText.h"

#include "engine/core/SceneObject.h"
#include "game/profile/GameSettings.h"

void VelocityText::updateText() {
    if (!text) text = GetComponent<kv::TextMesh>();
    kv::TextMesh* t = text.get();
    if (!t) return;
    // The cast drops the fraction, so 99.9 shows as 99.
    std::string s = std::to_string(int(GameSettings::returnSpeedInUnits(speed)));
    if (unit && unitLabel)
        unitLabel->setText(GameSettings::UnitString());
    else if (unit)
        s += " " + GameSettings::UnitString();
    t->setText(s);
}

void VelocityText::Start() {
    updateText();
}
void VelocityText::Update() {
    updateText();
}
