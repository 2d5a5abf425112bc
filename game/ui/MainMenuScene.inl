// Template members of MainMenuScene::Kit.
#pragma once

#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"

namespace MainMenuScene {
template <class B>
B* Kit::Button(kv::SceneObject* parent, const std::string& name, const std::string& label, kv::Vec3 pos,
               kv::Vec2 size, const kv::Color& c, float labelSize) {
    kv::SceneObject* face = ButtonFace(parent, name, label, pos, size, c, labelSize);
    B* b = face->AddComponent<B>();
    if constexpr (std::is_base_of_v<MenuButton, B>)
        b->activeMesh = &face->transform().Find("Highlight")->gameObject();
    return b;
}
}  // namespace MainMenuScene
