// The main menu as one template built in code ("MainMenu"; the scene "main_menu" places it): a
// garage at dusk with the selected car on a turntable, ceiling lights, a workbench, shelves, a
// trophy wall and the highway beyond the open door; the camera rig with its twelve stations
// (MenuStations); and the interface over it, drawn by its own orthographic camera on the touch
// layer: the cash and consumables bar and one card per station, laid out to the side on a wide
// screen and along the bottom on a tall one.
//
// Where other screens plug in: each station card has an empty child "Content" (the card's
// middle, 7 x 4.2 interface units, local origin at its centre). A subsystem that fills a station
// registers a filler before the menu is built:
//     MainMenuScene::SetStationFiller(MenuStations::Garage, [](MainMenuScene::Kit& kit,
//                                                              kv::SceneObject* content) { ... });
// The filler runs while the template is built and adds its objects under `content` (with `kit`
// for panels, texts and buttons in the menu's look). The station's own title and back button
// stay; a station without a filler shows a short placeholder line. The car on show is
// "Garage/Turntable/Car" under the menu's root (a plain mesh until the garage puts the selected
// car there); the turntable keeps turning whatever stands on it. Other screens are reached with
// MainMenuControler::ChangeMenuCamera(station, false), NeedMoreCash(action), MysteryBox() and
// BoosterPacks().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace kv {
class Engine;
class SceneObject;
class Texture;
class TextMesh;
class MeshRenderer;
class Mesh;
class Material;
}  // namespace kv

namespace MainMenuScene {

inline constexpr const char* TemplateName = "MainMenu";
inline constexpr int TouchLayer = 13;

// What a station filler builds with.
class Kit {
  public:
    explicit Kit(kv::Engine& e) : e_(e) {}
    kv::SceneObject* Node(kv::SceneObject* parent, const std::string& name, kv::Vec3 pos = {0, 0, 0});
    kv::SceneObject* Panel(kv::SceneObject* parent, const std::string& name, kv::Vec3 pos, kv::Vec2 size,
                           const kv::Color& c, float radius = 0.25f, int order = 1);
    kv::TextMesh* Text(kv::SceneObject* parent, const std::string& name, const std::string& text,
                       kv::Vec3 pos, float size, const kv::Color& color = {1, 1, 1, 1});
    // A button face with a collider, a label and a highlight; returns the face object, to which the
    // caller adds its button component (then calls Highlight on it).
    kv::SceneObject* ButtonFace(kv::SceneObject* parent, const std::string& name, const std::string& label,
                                kv::Vec3 pos, kv::Vec2 size, const kv::Color& c, float labelSize = 0.34f);
    template <class B>
    B* Button(kv::SceneObject* parent, const std::string& name, const std::string& label, kv::Vec3 pos,
              kv::Vec2 size, const kv::Color& c, float labelSize = 0.34f);
    kv::MeshRenderer* Draw(kv::SceneObject* o, std::shared_ptr<kv::Mesh> mesh,
                           std::shared_ptr<kv::Material> mat, int order = 0);
    kv::Engine& engine() { return e_; }
    kv::Handle<kv::Camera> view;

  private:
    kv::Engine& e_;
};

using StationFiller = std::function<void(Kit& kit, kv::SceneObject* content)>;
void SetStationFiller(int station, StationFiller fn);

void Install(kv::Engine& engine);
kv::SceneObject* Build(kv::Engine& engine);

// Two-state textures: a star (left half unlit, right half lit) and a switch (lower half on).
std::shared_ptr<kv::Texture> StarTexture();
std::shared_ptr<kv::Texture> SwitchTexture();

}  // namespace MainMenuScene

#include "game/ui/MainMenuScene.inl"
