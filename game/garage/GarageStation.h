// The garage screen, built in code under its own object: the car on show with its stats, the
// part selector line, the buy panel, the 5 x 5 plate grid and the secret-items line. Any menu
// adds it as a component (the menu's garage station); it creates the car catalogue when the scene
// has none.
//
// The player's car is always on show; the screen's texts open and close with G. Keys while open:
// Left/Right browse cars, P paint, W rims, F front and R rear spoiler, N neon (Shift pages
// backwards), B buys what is offered, Escape leaves the selector through the last-valid path,
// L shows the plate grid (arrows move, B chooses an owned plate), M pages the secret items.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/profile/itemTypes.h"

class Buy;
class MainMenu_CarControler;

class GarageStation : public kv::Component {
    KV_COMPONENT(GarageStation)
  public:
    kv::Handle<kv::SceneObject> hide;  // a decoration the garage car replaces
    bool open = false;
    bool showPlates = false;

    // Browses the part of `kind` (+1 or -1) on the car on show and offers it when not owned.
    void Browse(itemTypes kind, int direction);
    // Leaves the current selector: every part back to an owned one, stored.
    void Leave();
    bool BuyOffered();
    // Chooses plate `id` when owned.
    bool ChoosePlate(int id);
    void Refresh();

    Buy* buyPanel() const { return buy_.get(); }
    MainMenu_CarControler* garage() const { return garage_.get(); }
    const std::string& label() const { return label_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void BuildPlates();
    void BuildAnnouncement();
    void RefreshPlates();
    kv::SceneObject* Text(const char* name, const kv::Vec3& at, float size, const kv::Color& c);

    kv::Handle<MainMenu_CarControler> garage_;
    kv::Handle<Buy> buy_;
    kv::Handle<kv::SceneObject> root_, partLine_, priceLine_, helpLine_, secretLine_, plateRoot_, plateInfo_;
    std::array<kv::Handle<kv::SceneObject>, 25> plates_;
    itemTypes selector_ = itemTypes::Car;
    std::string label_;
    int platesToken_ = 0;
    int cursor_ = 1;
};
