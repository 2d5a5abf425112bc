/*
 * Each frame turns the clamped fuel into the fill bar's x scale and colour, and does nothing
 * without a bar.
 */
#include "game/ui/HudFuelBar.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "game/profile/GameSettings.h"

void HudFuelBar::Update() {
    kv::SceneObject* f = fill.get();
    if (!f) return;
    float g = std::clamp(GameSettings::gas(), 0.f, 1.f);
    kv::Vec3 s = f->transform().localScale();
    // The 0.001 floor keeps the scale above zero on an empty tank.
    f->transform().setLocalScale({std::max(g, 0.001f), s.y, s.z});
    if (auto* r = f->GetComponent<kv::Renderer>())
        r->material()->setColor(g < lowFuel ? kv::Color{0.95f, 0.25f, 0.2f, 1}
                                            : kv::Color{0.98f, 0.78f, 0.2f, 1});
}
