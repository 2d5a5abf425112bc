#include "game/ui/Allerts.h"

#include <charconv>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/modes/Achievements.h"
#include "game/player/PlayerManager.h"
#include "game/profile/GameSettings.h"

void Allerts::Show(const std::string& message, int p) {
    _allert = message;
    priority = p;
    currentTime = ShowSeconds;
}

void Allerts::damageAllert() {
    if (priority == 0) Show("DMG", priority);
}
void Allerts::bonusAllert() {
    if (priority == 0) Show("BONUS", priority);
}
void Allerts::nitroAllert() {
    if (priority == 666) Show("NITRO", priority);
}
void Allerts::goldAllert() {
    if (priority == 666) Show("GOLD", priority);
}
void Allerts::customizeAllert(const std::string& message, int p) {
    if (p >= priority) Show(message, p);
}
void Allerts::ChestMultiplier() {
    if (priority > 1) return;
    // Written into the line's own text, as the speed line is.
    char digits[16];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, PlayerManager::Score::ChestMultiplier()).ptr;
    _allert.assign("Chests value x").append(digits, end);
    priority = 1;
    currentTime = ShowSeconds;
}

void Allerts::speedAllert(float speed, std::string_view extra) {
    int shown = int(GameSettings::returnSpeedInUnits(speed));
    if (shown == lastVelocity) return;
    lastVelocity = shown;
    if (priority <= 1) {
        // Written into the line's own text, which has room for the longest milestone.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, shown).ptr;
        _allert.assign(digits, end);
        _allert += extra;
        priority = 1;
        currentTime = ShowSeconds;
    }
    // The value the line shows, in the player's unit, is what the speed achievements compare.
    Achievements::SpeedShown(shown);
}

bool Allerts::showsSpeed(float speed) const {
    return int(GameSettings::returnSpeedInUnits(speed)) == lastVelocity;
}

void Allerts::ClearAll() {
    locked = true;
}

void Allerts::OnEnable() {
    start_position = transform().localPosition();
    if (_allert.capacity() < 64) _allert.reserve(64);
    if (PlayerManager* pm = PlayerManager::instance()) pm->allerter = &gameObject();
}

const std::string& Allerts::Shown() const {
    return locked || currentTime < 0 ? _clear : _allert;
}

void Allerts::Update() {
    // The run state may come up after the line: it is told here then.
    if (PlayerManager* pm = PlayerManager::instance(); pm && !pm->allerter) pm->allerter = &gameObject();
    if (locked || currentTime < 0) {
        priority = 0;
    } else {
        currentTime -= kv::Time::deltaTime();
    }
    if (!text) text = GetComponent<kv::TextMesh>();
    if (kv::TextMesh* t = text.get()) t->setText(Shown());
}
