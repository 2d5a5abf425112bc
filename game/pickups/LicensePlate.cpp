/*
 * Copies the current plate's text and visibility to the model's plate objects, on enabling and at
 * each change; the enabling pass catches up on changes made while disabled.
 */
#include "game/pickups/LicensePlate.h"

#include "engine/render/TextMesh.h"
#include "game/pickups/LicensePlatesManager.h"

void LicensePlate::Start() {
    OnChangePlate(LicensePlatesManager::currentPlate());
}

void LicensePlate::OnEnable() {
    // Tokens start at 1, so 0 means not subscribed and prevents a second subscription.
    if (!token_)
        token_ = LicensePlatesManager::OnChangePlate([this](LicensePlateEntity& p) { OnChangePlate(p); });
    OnChangePlate(LicensePlatesManager::currentPlate());
}

void LicensePlate::OnDisable() {
    if (token_) LicensePlatesManager::Unsubscribe(token_);
    token_ = 0;
}

void LicensePlate::OnChangePlate(const LicensePlateEntity& plate) {
    for (auto& h : licensePlates) {
        kv::SceneObject* o = h.get();
        if (!o) continue;
        o->SetActive(plate.showPlate);
        if (auto* t = o->GetComponentInChildren<kv::TextMesh>(true)) t->setText(plate.text);
    }
}
