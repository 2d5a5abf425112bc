/*
 * Animates one digit from previousDigit to nextDigit by turning a textured flap on its hinge. Set
 * only changes the target; Update notices that the two differ, advances _lerp and poses the flap,
 * then makes them equal and returns to rest. StartAt sets both together, so nothing flips, and
 * raises `run`, without which Update does nothing.
 */
#include "game/modes/TimeCountDigitInst.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "game/modes/TimeManager.h"

int TimeCountDigitInst::ShownDigit(int i) {
    // Worked out on the integer: a float offset of i / 10 loses the digit for large values and
    // would show 10 - d for a negative value.
    long long v = i;
    // Widened beforehand because negating the smallest int would overflow. -7 shows 7 and 25 shows
    // 5.
    if (v < 0) v = -v;
    return int(v % 10);
}

void TimeCountDigitInst::StartAt(int i) {
    nextDigit = i;
    previousDigit = i;
    _lerp = 0;
    run = true;
    ShowAtRest();
}

void TimeCountDigitInst::SetFaceActive(int face, bool on) {
    if (face < 0 || face >= int(charts.size())) return;
    if (kv::SceneObject* o = charts[face].get()) o->SetActive(on);
}

void TimeCountDigitInst::ShowFace(int face, int digit) {
    if (face < 0 || face >= int(charts.size())) return;
    kv::SceneObject* o = charts[face].get();
    if (!o) return;
    if (auto* r = o->GetComponent<kv::Renderer>()) {
        kv::Material* m = r->material();
        if (m) {
            kv::Vec2 off = m->mainTextureOffset();
            m->setMainTextureOffset({StripOffset(digit), off.y});
        }
    }
}

int TimeCountDigitInst::FaceDigit(int face) const {
    if (face < 0 || face >= int(charts.size())) return -1;
    kv::SceneObject* o = charts[face].get();
    if (!o) return -1;
    auto* r = o->GetComponent<kv::Renderer>();
    if (!r || !r->sharedMaterial()) return -1;
    float off = r->sharedMaterial()->mainTextureOffset().x;
    // Inverse of StripOffset: 0.7 becomes 7.5 and truncates to 7. The added half absorbs an offset
    // stored slightly below its tenth.
    return int(off * 10.f + 0.5f) % 10;
}

bool TimeCountDigitInst::FaceShown(int face) const {
    if (face < 0 || face >= int(charts.size())) return false;
    kv::SceneObject* o = charts[face].get();
    return o && o->activeSelf();
}

void TimeCountDigitInst::ShowAtRest() {
    SetFaceActive(1, false);
    SetFaceActive(2, false);
    SetFaceActive(0, true);
    SetFaceActive(3, true);
    ShowFace(0, nextDigit);
    ShowFace(3, nextDigit);
}

void TimeCountDigitInst::Update() {
    if (!run) return;
    // Whole values are compared, not shown digits, so a change from 20 to 10 still flips from 0 to
    // 0.
    if (previousDigit == nextDigit) {
        _lerp = 0;
        ShowAtRest();
        return;
    }
    _lerp += TimeManager::RealDeltaTime();
    // A single frame longer than 0.8 s skips the flap poses and goes straight to rest.
    bool over = _lerp >= 1 || _lerp > 0.8f;
    if (!over) {
        // c covers 0 to 1 in 0.3 s while the hinge goes from 89 toward -89 degrees. The flip is
        // cut at c = 0.8, about -53 degrees.
        float c = std::clamp(_lerp / 0.3f, 0.f, 1.f);
        SetFaceActive(1, true);
        SetFaceActive(2, true);
        if (kv::SceneObject* a = axis.get()) a->transform().setLocalEulerAngles({89.f - 178.f * c, 0, 0});
        ShowFace(0, nextDigit);
        ShowFace(1, nextDigit);
        ShowFace(2, previousDigit);
        ShowFace(3, previousDigit);
        if (c > 0.8f) over = true;
    }
    if (over) {
        // Takes the newest target, so values set and replaced during a flip are skipped.
        previousDigit = nextDigit;
        _lerp = 0;
        if (kv::SceneObject* a = axis.get()) a->transform().setLocalEulerAngles({89.f, 0, 0});
        ShowAtRest();
    }
}
