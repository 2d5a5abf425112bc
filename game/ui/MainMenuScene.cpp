/*
 * Builds the main menu as one template: a garage made of simple shapes, one camera spot per
 * station, and a flat interface of cards seen by its own camera. Install registers Build; Build
 * makes the garage first, then the spots, then the interface, and adds each card to the ToShow
 * list of its station's spot before handing the main spots to the controller. Kit creates the
 * interface objects and puts them on the touch layer, which the garage camera leaves out. Station
 * fillers are read while the cards are being made, so SetStationFiller has to be called before
 * Build runs.
 */
#include "game/ui/MainMenuScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/camera/MainMenuCameraManager.h"
#include "game/camera/MenuCamera.h"
#include "game/modes/LevelChooser.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/MissionPanel.h"
#include "game/modes/ScoreSummary.h"
#include "game/player/Controls.h"
#include "game/player/MirvakInputManager.h"
#include "game/ui/BackButton.h"
#include "game/ui/ButtonSwitcher.h"
#include "game/ui/MainMenuButtons.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/MenuKeyNavigation.h"
#include "game/ui/MenuLevelTexts.h"
#include "game/ui/MenuListener_InLevelText.h"
#include "game/ui/MenuStations.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/MenuWidgetsMore.h"
#include "game/ui/MusicONOFF.h"
#include "game/ui/Notification.h"
#include "game/ui/OrientedAnchor.h"
#include "game/ui/Palette.h"
#include "game/ui/SpeedUnitsSettings.h"
#include "game/ui/StarsInMenu.h"
#include "game/ui/Turntable.h"
#include "game/ui/VelocityText.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

namespace MainMenuScene {
namespace {

using kv::Color;
using kv::SceneObject;
using kv::Vec2;
using kv::Vec3;
using TextType = MenuListener_InLevelTextType;
namespace St = MenuStations;

// The interface hangs far below the garage, where only its own camera sees it.
const Vec3 kInterfacePosition{0, -3000, 0};
// An orthographic size is half the visible height, so the view is 10 units tall whatever the
// screen, and a card 7.4 units tall fits with room to spare.
constexpr float kHalfHeight = 5;  // the interface camera's orthographic size
constexpr float kPi = 3.14159265f;

// The map is a local static, so it is constructed on first use. SetStationFiller can therefore be
// called even from another file's static initialiser, before this file's own globals would be
// ready.
std::map<int, StationFiller>& Fillers() {
    static std::map<int, StationFiller> f;
    return f;
}

// Drawing both sides means flat quads and panels stay visible whichever way their faces wind.
std::shared_ptr<kv::Material> Mat(const char* shader, const Color& c) {
    auto m = kv::Material::Create(shader, c);
    m->doubleSided = true;
    return m;
}
// Alpha picks the shader: a colour with alpha 0.9 gets the transparent one, a colour with alpha 1
// the opaque one. A fade added later to an opaque colour would need the other shader too.
std::shared_ptr<kv::Material> Solid(const Color& c) {
    return Mat(c.a < 1 ? "Unlit/Transparent" : "Unlit/Color", c);
}
// Takes its shading from the scene's light, unlike the unlit materials above, and does not ask for
// double-sided drawing, which closed boxes and cylinders don't need.
std::shared_ptr<kv::Material> Lit(const Color& c) {
    return kv::Material::Create("Diffuse", c);
}

// Joins several boxes into one mesh with the colour stored in the mesh itself. That is why callers
// pair the result with a white material, which leaves the colour unchanged.
std::shared_ptr<kv::Mesh> Boxes(const std::vector<std::pair<Vec3, Vec3>>& boxes, const Color& c) {
    kv::MeshBuilder b;
    for (auto& [centre, size] : boxes) b.AddBox(centre, size, c);
    return b.Build("Boxes");
}

// A quad showing a stretch of texture, facing the interface camera.
std::shared_ptr<kv::Mesh> UvQuad(float w, float h) {
    auto m = kv::Mesh::Quad(w, h);
    return m;
}

// --- The garage set -------------------------------------------------------------------------

struct Set {
    // Both are borrowed and must outlive the Set, which lives only as long as BuildGarage runs.
    // Each prop becomes a child of root, so positions are in the garage's own space.
    kv::Engine& e;
    SceneObject* root;

    SceneObject* Prop(const std::string& name, Vec3 pos, std::shared_ptr<kv::Mesh> mesh,
                      std::shared_ptr<kv::Material> mat, Vec3 euler = {0, 0, 0}) {
        SceneObject* o = e.CreateObject(name, &root->transform());
        o->transform().setLocalPosition(pos);
        o->transform().setLocalEulerAngles(euler);
        auto* r = o->AddComponent<kv::MeshRenderer>();
        r->mesh = std::move(mesh);
        r->setSharedMaterial(std::move(mat));
        return o;
    }
    // The position is the centre and the size gives full edge lengths: the floor, 0.2 thick and
    // centred at y -0.1, has its top at y 0, the level the rest of the room stands on.
    SceneObject* Box(const std::string& name, Vec3 pos, Vec3 size, const Color& c) {
        return Prop(name, pos, kv::Mesh::Box(size), Lit(c));
    }
    // Unlit, so lamps, paint and dials keep their full colour in places the sun doesn't reach.
    SceneObject* Glow(const std::string& name, Vec3 pos, Vec3 size, const Color& c) {
        return Prop(name, pos, kv::Mesh::Box(size), Solid(c));
    }
};

// The room spans about -12 to 12 in x and z with the floor top at y 0. Spot aims the station
// cameras at these same coordinates, so a prop that moves here needs its station's subject, and
// often its position, moved with it.
void BuildGarage(kv::Engine& e, SceneObject* root) {
    Set s{e, root};
    const Color concrete{0.28f, 0.29f, 0.31f, 1}, wall{0.36f, 0.38f, 0.42f, 1}, steel{0.5f, 0.53f, 0.58f, 1};
    const Color wood{0.45f, 0.3f, 0.18f, 1}, dark{0.12f, 0.13f, 0.15f, 1};

    // Floor with painted bay lines, walls, and the door opening onto the road (z = +12).
    s.Box("Floor", {0, -0.1f, 0}, {26, 0.2f, 26}, concrete);
    // The line is 0.02 thick and centred at 0.01, so it rests on the floor instead of sharing a
    // surface with it, which would flicker.
    for (float x : {-4.5f, 4.5f})
        s.Glow("BayLine", {x, 0.01f, 0}, {0.12f, 0.02f, 12}, {0.85f, 0.7f, 0.15f, 1});
    s.Box("WallLeft", {-12, 4, 0}, {0.4f, 8, 26}, wall);
    s.Box("WallRight", {12, 4, 0}, {0.4f, 8, 26}, wall);
    s.Box("WallBack", {0, 4, -12}, {24, 8, 0.4f}, wall);
    // The two front pieces leave the doorway free: the left one runs from x -12 to -5 and the
    // right one from 5 to 12. The lintel fills that gap from y 6 to 8, so the opening is 10 wide
    // and 6 high.
    s.Box("FrontLeft", {-8.5f, 4, 12}, {7, 8, 0.4f}, wall);
    s.Box("FrontRight", {8.5f, 4, 12}, {7, 8, 0.4f}, wall);
    s.Box("Lintel", {0, 7, 12}, {10, 2, 0.4f}, wall);
    s.Box("DoorRoll", {0, 5.8f, 12.3f}, {10.2f, 0.5f, 0.5f}, steel);
    s.Box("Ceiling", {0, 8.1f, 0}, {24.4f, 0.2f, 26}, {0.2f, 0.21f, 0.24f, 1});
    // Ceiling light strips.
    for (float z : {-7.f, -1.f, 5.f})
        for (float x : {-5.f, 5.f})
            s.Glow("LightStrip", {x, 7.9f, z}, {0.5f, 0.1f, 3.5f}, {1, 0.97f, 0.85f, 1});
    s.Glow("DoorLamp", {0, 6.3f, 11.7f}, {1.5f, 0.15f, 0.15f}, {1, 0.75f, 0.35f, 1});

    // The turntable and the car on it.
    SceneObject* table = s.Prop("Turntable", {0, 0.1f, 0}, kv::Mesh::Cylinder(3, 0.2f, 48), Lit(steel));
    // The rim is wider and lower than the table, so 0.3 of it shows as a glowing ring. It is
    // parented to the garage and not to the table, so it stays still when the table's transform
    // changes.
    s.Prop("TurntableRim", {0, 0.02f, 0}, kv::Mesh::Cylinder(3.3f, 0.05f, 48),
           Solid({0.2f, 0.75f, 0.85f, 1}));
    table->AddComponent<Turntable>();
    // Parented to the table, so the car follows any turn of it. The table top is at y 0.2 and the
    // car's origin ends up at 0.1 + 0.12 = 0.22, just clear of it.
    SceneObject* car = e.CreateObject("Car", &table->transform());
    car->transform().setLocalPosition({0, 0.12f, 0});
    auto* cr = car->AddComponent<kv::MeshRenderer>();
    cr->mesh = kv::VehicleShapes::SportsCar({0.85f, 0.12f, 0.1f, 1});
    cr->setSharedMaterial(kv::Material::Create("Vertex Colored"));

    // Shop shelves on the left wall (stores, booster packs), with crates and cans.
    s.Box("ShelfFrame", {-11.4f, 2.2f, -5}, {0.8f, 4.4f, 5}, dark);
    // The shelf tops lie at 0.95, 2.25 and 3.55, and the goods below are placed by those heights:
    // a can 0.7 tall centred at 2.6 has its base at exactly 2.25. Moving a shelf means moving its
    // row of goods as well.
    for (float y : {0.9f, 2.2f, 3.5f}) s.Box("Shelf", {-11.2f, y, -5}, {1.1f, 0.1f, 5}, wood);
    for (int i = 0; i < 5; ++i) {
        s.Box("GoldBar", {-11.1f, 1.1f, -6.8f + i * 0.9f}, {0.5f, 0.25f, 0.6f}, Palette::Gold);
        s.Box("NitroCan", {-11.1f, 2.6f, -6.8f + i * 0.9f}, {0.35f, 0.7f, 0.35f}, Palette::Blue);
        s.Box("HealthKit", {-11.1f, 3.8f, -6.8f + i * 0.9f}, {0.5f, 0.45f, 0.5f}, Palette::Health);
    }
    // The mystery crate.
    s.Box("MysteryCrate", {-4, 0.6f, -7.5f}, {1.2f, 1.2f, 1.2f}, {0.45f, 0.2f, 0.6f, 1});
    // The crate's near face is at z -7.5 + 0.6 = -6.9. The mark, 0.02 thick and centred at -6.89,
    // starts on that face and stands out towards the MysteryBox camera.
    s.Glow("MysteryMark", {-4, 0.6f, -6.89f}, {0.5f, 0.5f, 0.02f}, Palette::Gold);

    // The mission board on the left wall: a map with three pins.
    s.Box("BoardFrame", {-11.75f, 3, 3}, {0.1f, 2.8f, 4.4f}, wood);
    // The layers step out from the wall, whose inner face is at x -11.8: the frame ends at -11.7,
    // the map at about -11.66 and the pins at -11.55. With equal depths they would hide or flicker
    // through each other.
    s.Glow("Map", {-11.68f, 3, 3}, {0.05f, 2.4f, 4}, {0.2f, 0.42f, 0.35f, 1});
    const Color pins[] = {Palette::Health, Palette::Gold, Palette::Blue};
    for (int i = 0; i < 3; ++i)
        s.Glow("Pin", {-11.6f, 2.4f + i * 0.55f, 1.8f + i * 1.2f}, {0.1f, 0.22f, 0.22f}, pins[i]);

    // The workbench (abilities) in the back left corner, with an engine block on it.
    s.Box("Bench", {-9.3f, 0.95f, 9}, {3.6f, 0.15f, 1.6f}, wood);
    for (float x : {-10.9f, -7.7f})
        for (float z : {8.4f, 9.6f}) s.Box("BenchLeg", {x, 0.45f, z}, {0.15f, 0.9f, 0.15f}, dark);
    s.Box("EngineBlock", {-9.6f, 1.4f, 9}, {1.2f, 0.8f, 0.9f}, steel);
    s.Box("Turbo", {-8.6f, 1.3f, 9}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.35f, 0.15f, 1});
    s.Box("ToolBoard", {-9.3f, 3, 11.7f}, {3.6f, 2, 0.1f}, {0.55f, 0.5f, 0.4f, 1});

    // The control panel (settings) and the safe on the right wall, the trophy shelf above it.
    s.Box("ControlPanel", {11.7f, 2.8f, -4}, {0.2f, 1.8f, 2.6f}, dark);
    // The panel's front is at x 11.6. Dials and switches are centred at 11.58, so they sink
    // slightly into it and leave no gap behind them.
    for (int i = 0; i < 3; ++i) {
        s.Glow("Dial", {11.58f, 3.3f, -4.8f + i * 0.8f}, {0.05f, 0.35f, 0.35f}, {0.2f, 0.9f, 0.5f, 1});
        s.Glow("Switch", {11.58f, 2.4f, -4.8f + i * 0.8f}, {0.05f, 0.4f, 0.15f}, Palette::Health);
    }
    s.Box("Safe", {11.2f, 0.8f, 6}, {1.2f, 1.6f, 1.4f}, {0.25f, 0.27f, 0.3f, 1});
    s.Glow("SafeDial", {10.58f, 1, 6}, {0.05f, 0.35f, 0.35f}, Palette::Gold);
    s.Box("TrophyShelf", {11.4f, 2.5f, 5}, {0.9f, 0.1f, 4}, wood);
    // Cups and bases stack on the shelf top at y 2.55: the base fills 2.55 to 2.85 and the cup
    // starts there. The first cup is gold, the second silver grey, and the last two share the
    // bronze colour.
    for (int i = 0; i < 4; ++i) {
        float z = 3.6f + i * 0.95f;
        s.Box("TrophyBase", {11.4f, 2.7f, z}, {0.35f, 0.3f, 0.35f}, dark);
        s.Prop("Trophy", {11.4f, 3.15f, z}, kv::Mesh::Cylinder(0.16f, 0.6f, 12),
               Lit(i == 0   ? Palette::Gold
                   : i == 1 ? Color{0.75f, 0.75f, 0.8f, 1}
                            : Color{0.72f, 0.45f, 0.2f, 1}));
    }

    // Outside: the highway running away from the door into the dusk, with lamps.
    s.Box("Ground", {0, -0.15f, 160}, {300, 0.1f, 300}, {0.1f, 0.14f, 0.1f, 1});
    s.Box("Apron", {0, -0.09f, 16}, {12, 0.1f, 8}, {0.2f, 0.2f, 0.22f, 1});
    s.Box("Road", {0, -0.08f, 170}, {10, 0.1f, 300}, {0.13f, 0.13f, 0.15f, 1});
    // Forty rows, 7.5 apart, run from z 22 to 314.5, just short of the road's end at 320. The
    // middle marks are longer and yellow, the outer ones shorter and white.
    for (int i = 0; i < 40; ++i) {
        float z = 22 + i * 7.5f;
        for (float x : {-2.5f, 0.f, 2.5f})
            s.Glow("LaneMark", {x, -0.02f, z}, {0.15f, 0.02f, x == 0 ? 3.5f : 2.f},
                   x == 0 ? Color{0.95f, 0.75f, 0.15f, 1} : Color{0.9f, 0.9f, 0.9f, 1});
    }
    // The posts stand at x 6.5, outside the road's half width of 5. The factor 0.93 pulls each
    // lamp in to about 6.05 on either side, so it hangs towards the road.
    for (int i = 0; i < 14; ++i) {
        float z = 25 + i * 20.f;
        for (float x : {-6.5f, 6.5f}) {
            s.Box("LampPost", {x, 2.5f, z}, {0.15f, 5, 0.15f}, dark);
            s.Glow("Lamp", {x * 0.93f, 5, z}, {0.6f, 0.15f, 0.3f}, {1, 0.8f, 0.45f, 1});
        }
    }
    // Hills on the horizon.
    for (int i = 0; i < 7; ++i)
        s.Prop("Hill", {-120.f + i * 40.f, -6, 300}, kv::Mesh::Sphere(28, 16, 10),
               Lit({0.12f, 0.16f, 0.2f, 1}));
}

// --- Stations -------------------------------------------------------------------------------

struct StationSpot {
    // In the template root's space. The garage and the station holder both sit on the root with no
    // offset, so these numbers can be compared directly with the prop positions in BuildGarage.
    Vec3 position;
    Vec3 subject;  // what the station looks at
    float fov;
};

// Each case pairs a viewpoint with the prop it shows; MysteryBox, for one, looks at the exact
// centre of the crate. The default gives a plain view of the turntable, so Build gets a usable
// spot even for an id without a case of its own.
StationSpot Spot(int id) {
    switch (id) {
        case St::Home:
            return {{3.6f, 2.6f, -8.6f}, {0, 0.7f, 0}, 50};
        case St::Levels:
            // Stands inside the room and looks out through the doorway, which is why the subject
            // lies far down the road at z 60.
            return {{0, 2.6f, 5}, {-4, 1.4f, 60}, 48};
        case St::Missions:
            return {{-6.5f, 2.8f, 0.6f}, {-11.6f, 3, 3}, 48};
        case St::Garage:
            return {{-3.2f, 1.5f, -3.6f}, {0, 0.6f, 0}, 44};
        case St::Stores:
            return {{-6.2f, 2.3f, -1.6f}, {-11.3f, 2.3f, -5}, 48};
        case St::Abilities:
            return {{-5.4f, 2.6f, 4.6f}, {-9.4f, 1.4f, 9}, 46};
        case St::Settings:
            return {{6.6f, 2.7f, -1.2f}, {11.6f, 2.8f, -4}, 46};
        case St::Notifications:
            return {{0.5f, 7, -7.5f}, {0, 0.3f, 0}, 52};
        case St::NeedMoreCash:
            return {{6.6f, 1.9f, 2.4f}, {11, 0.9f, 6}, 46};
        case St::MysteryBox:
            return {{-0.8f, 2.2f, -3.4f}, {-4, 0.6f, -7.5f}, 44};
        case St::BoosterPacks:
            return {{-6.2f, 3.4f, -2.2f}, {-11.2f, 3.7f, -5}, 44};
        case St::Achievements:
            return {{6.4f, 2.9f, 1.4f}, {11.4f, 3, 5}, 46};
        default:
            return {{0, 2, -6}, {0, 0.5f, 0}, 50};
    }
}

// The station's card covers the right of a wide screen and the bottom of a tall one, so the
// camera aims beside its subject: the subject sits in the free part of the view.
kv::Quat AimBeside(const StationSpot& s, bool portrait) {
    // The position and the subject must differ, since the vector is divided by its length. The
    // view must not be straight up or down either, or the cross product with the vertical below
    // has no length to normalise.
    Vec3 to = s.subject - s.position;
    float d = glm::length(to);
    Vec3 fwd = to / d;
    // The cross product order suits axes where z points forward: a view along +z gives right as
    // +x, and up then comes out as +y. Swapping the operands would send the subject behind the
    // card.
    Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), fwd));
    Vec3 up = glm::cross(fwd, right);
    // The shift grows with the distance, so the subject's angle off centre is the same at every
    // station: about 17 degrees to the left on a wide screen and 23 degrees up on a tall one. For
    // Home the distance is about 9.5, so the target moves about 2.85 right or 4 down.
    Vec3 target = portrait ? s.subject - up * (0.42f * d) : s.subject + right * (0.3f * d);
    return kv::LookRotation(target - s.position);
}

// --- The interface --------------------------------------------------------------------------

struct Card {
    // The root carries the frame, title and BACK button and is what a station's ToShow list holds.
    // The station's own widgets go under content, which keeps them apart from the frame.
    SceneObject* root;
    SceneObject* content;
};

// In interface units. The anchors, title and BACK button in MakeCard are worked out from this
// size, but the widgets inside the cards use fixed positions and must be checked by hand if it
// changes.
constexpr Vec2 kCardSize{7.6f, 7.4f};

// The child names are relied on elsewhere: Build finds the content again by the path "Station"
// plus id plus "/Content", and BuildHome looks up "Title". The kit's view must be set before this
// call, because the anchor copies it.
Card MakeCard(Kit& k, SceneObject* parent, int station, const std::string& title, bool back = true) {
    SceneObject* c = k.Node(parent, std::string("Station") + std::to_string(station));
    auto* a = c->AddComponent<OrientedAnchor>();
    a->view = k.view;
    a->landscapeAnchor = {1, 0};
    // Half the width plus a gap of 0.35 puts the card's centre 4.15 in from the right edge. The
    // portrait offset works the same way upwards: 3.7 + 0.3 = 4 from the bottom edge.
    a->landscapeOffset = {-kCardSize.x * 0.5f - 0.35f, -0.35f};
    a->portraitAnchor = {0, -1};
    a->portraitOffset = {0, kCardSize.y * 0.5f + 0.3f};
    // Slightly more than the rim's width of 7.76, so the fitted width covers the border as well as
    // the card.
    a->fitWidth = kCardSize.x + 0.2f;
    // The rim is 0.16 larger than the card in both directions, which leaves a border of 0.08 on
    // each side. It lies further from the camera and has the lowest sorting order, so the card
    // covers its middle.
    k.Panel(c, "Rim", {0, 0, 0.3f}, {kCardSize.x + 0.16f, kCardSize.y + 0.16f}, Palette::Rim, 0.42f, 0);
    k.Panel(c, "Back", {0, 0, 0.2f}, kCardSize, Palette::Card, 0.36f, 1);
    k.Text(c, "Title", title, {0, kCardSize.y * 0.5f - 0.6f, 0}, 0.55f, Palette::Gold);
    SceneObject* content = k.Node(c, "Content", {0, 0.1f, 0});
    // Home and the notifications pass false here: the first is the top of the menu, and the second
    // is left through the buttons on its own screens.
    if (back) {
        auto* b = k.Button<BackButton>(c, "BackButton", "BACK", {0, -kCardSize.y * 0.5f + 0.65f, 0},
                                       {2.6f, 0.8f}, Palette::Neutral);
        (void)b;
    }
    return {c, content};
}

void Placeholder(Kit& k, SceneObject* content, const std::string& line) {
    k.Text(content, "Soon", line, {0, 0.3f, 0}, 0.32f, Palette::Muted);
}

// Makes five stars centred on the row's position and hands the component back through out, which
// must not be null. The row object owns the component, so the caller only borrows the pointer.
SceneObject* StarRow(Kit& k, SceneObject* parent, Vec3 pos, StarsInMenu** out, float size = 0.6f) {
    SceneObject* row = k.Node(parent, "Stars", pos);
    auto* stars = row->AddComponent<StarsInMenu>();
    for (int i = 0; i < 5; ++i) {
        // The spacing is 1.15 times the star size, so neighbours never touch: a size of 0.6 gives
        // x values of -1.38, -0.69, 0, 0.69 and 1.38.
        SceneObject* s = k.Node(row, "Star", {(i - 2) * size * 1.15f, 0, 0});
        auto mat = Mat("Unlit/Transparent", Color::white());
        mat->setMainTexture(StarTexture());
        // The star texture holds two pictures side by side, so half its width shows a single star.
        // At full width each quad would show the dim and the gold star squeezed together.
        mat->setMainTextureScale({0.5f, 1});
        k.Draw(s, kv::Mesh::Quad(size, size), mat, 4);
        stars->stars.push_back(s);
    }
    *out = stars;
    return row;
}

ButtonSwitcher* Switch(Kit& k, SceneObject* parent, const std::string& name, Vec3 pos) {
    SceneObject* o = k.Node(parent, name, pos);
    auto mat = Mat("Unlit/Transparent", Color::white());
    mat->setMainTexture(SwitchTexture());
    k.Draw(o, UvQuad(1, 1), mat, 3);
    o->transform().setLocalScale({0.7f, 0.7f, 1});
    auto* col = o->AddComponent<kv::BoxCollider>();
    col->size = {2, 1, 0.4f};
    SceneObject* hl = k.Panel(o, "Highlight", {0, 0, 0.05f}, {2.3f, 1.3f}, Palette::Highlight, 0.3f, 2);
    // Starts hidden and is handed to the switcher as its activeMesh, the same arrangement a
    // LevelChooser has with its highlight.
    hl->SetActive(false);
    auto* sw = o->AddComponent<ButtonSwitcher>();
    sw->activeMesh = hl;
    return sw;
}

void BuildHome(Kit& k, Card c) {
    SceneObject* p = c.content;
    // A shine sweeping over the name now and then.
    SceneObject* title =
        c.root->transform().Find("Title") ? &c.root->transform().Find("Title")->gameObject() : p;
    // The shine and its two end points are children of the title, so they move with it when the
    // anchor places the card. If the title can't be found, they hang on the content instead.
    SceneObject* from = k.Node(title, "ShineFrom", {-2.2f, 0, -0.1f});
    SceneObject* to = k.Node(title, "ShineTo", {2.2f, 0, -0.1f});
    SceneObject* shine = k.Node(title, "Shine", {0, 0, -0.1f});
    // Starts with alpha 0, and its sorting order of 11 is one above that of the text, so the
    // streak passes over the letters and not behind them.
    k.Draw(shine, kv::Mesh::Quad(0.12f, 0.7f), Mat("Unlit/Additive", {1, 1, 1, 0}), 11);
    shine->transform().setLocalEulerAngles({0, 0, -20});
    auto* logo = title->AddComponent<KorvaneLogoType>();
    logo->start = from;
    logo->end = to;
    logo->LogoType = shine;
    logo->speed = 0.6f;
    kv::TextMesh* choice = k.Text(p, "Choice", "", {0, 2.35f, 0}, 0.3f, Palette::Muted);
    choice->gameObject().AddComponent<CurrentLevelText>();
    // Neither endless nor mission is set on this button, unlike the PLAY buttons on the level and
    // mission cards.
    k.Button<Play>(p, "Play", "PLAY", {0, 1.45f, 0}, {5.2f, 1.05f}, Palette::Go, 0.55f);
    struct Row {
        const char* label;
        int station;
        Color color;
    };
    const Row rows[] = {
        {"ENDLESS", St::Levels, Palette::Blue},         {"CAREER", St::Missions, Palette::Blue},
        {"GARAGE", St::Garage, Palette::Neutral},       {"SHOP", St::Stores, Palette::Shop},
        {"ABILITIES", St::Abilities, Palette::Neutral}, {"TROPHIES", St::Achievements, Palette::Neutral},
        {"SETTINGS", St::Settings, Palette::Neutral}};
    // The bound has to match the number of entries in rows, as nothing else ties the two together.
    for (int i = 0; i < 7; ++i) {
        // Even entries go left and odd ones right, and the whole-number division i / 2 gives the
        // row. Entry 6, SETTINGS, lands at x -1.55, y 0.3 - 3 * 0.95 = -2.55. EXIT takes the free
        // place to its right, so an eighth entry would cover it.
        float x = (i % 2 == 0) ? -1.55f : 1.55f, y = 0.3f - (i / 2) * 0.95f;
        auto* b = k.Button<ButtonCameraChanger>(p, rows[i].label, rows[i].label, {x, y, 0}, {2.9f, 0.8f},
                                                rows[i].color);
        b->station = rows[i].station;
    }
    k.Button<ApplicationExit>(p, "Exit", "EXIT", {1.55f, 0.3f - 3 * 0.95f, 0}, {2.9f, 0.8f}, Palette::Stop);
}

void BuildLevels(Kit& k, Card c) {
    SceneObject* p = c.content;
    const char* names[] = {"FAST ROAD", "NIGHT RIDE", "STORM DRAINS"};
    for (int i = 0; i < 3; ++i) {
        float y = 2.05f - i * 0.9f;
        SceneObject* face = k.ButtonFace(p, std::string("Level") + std::to_string(i + 1), names[i], {0, y, 0},
                                         {5.6f, 0.8f}, Palette::Neutral);
        auto* lc = face->AddComponent<LevelChooser>();
        // Ids count from 0, although the object names count from 1: "Level1" has id 0.
        lc->id = i;
        // ButtonFace makes this child for each face, and the result is used without a check.
        // Renaming the child there would break this line.
        lc->activeMesh = &face->transform().Find("Highlight")->gameObject();
        // A little larger than the face, with a lower sorting order and further back, so only its
        // edge shows round the button.
        SceneObject* frame = k.Panel(face, "Chosen", {0, 0, 0.06f}, {5.84f, 0.94f}, Palette::Go, 0.3f, 1);
        lc->frame = frame;
    }
    // The lock overlay of the chosen level, and the play button that shows only while it is open.
    SceneObject* locked = k.Node(p, "Locked", {0, -1.35f, 0});
    // This group and the "Open" group below share one position and differ in their unlocked flag.
    // If both were active at once, the price and the PLAY button would be drawn over each other.
    auto* lock = locked->AddComponent<LockerLevel>();
    lock->unlocked = false;
    k.Text(locked, "Needs", "LOCKED: a best run of", {0, 0.75f, 0}, 0.28f, Palette::Muted);
    StarsInMenu* stars = nullptr;
    StarRow(k, locked, {0, 0.25f, 0}, &stars, 0.42f);
    // This row is passed to the locker and has selfEnable turned off, while the star rows on the
    // notification screens leave that setting alone.
    stars->selfEnable = false;
    lock->starsToUnlockNeeded = stars;
    k.Text(locked, "Or", "or unlock it for", {-1.3f, -0.3f, 0}, 0.26f, Palette::Muted);
    lock->unlockForText = k.Text(locked, "Price", "", {1.0f, -0.3f, 0}, 0.34f, Palette::Gold);
    k.Button<UnlockLevel>(locked, "Unlock", "UNLOCK", {0, -0.95f, 0}, {3, 0.75f}, Palette::Shop);

    SceneObject* open = k.Node(p, "Open", {0, -1.35f, 0});
    open->AddComponent<LockerLevel>()->unlocked = true;
    k.Text(open, "Best", "", {0, 0.6f, 0}, 0.28f, Palette::Muted)->gameObject().AddComponent<LevelBestText>();
    k.Button<Play>(open, "Play", "PLAY", {0, -0.35f, 0}, {4.2f, 1.0f}, Palette::Go, 0.5f)->endless = true;
}

void BuildMissions(Kit& k, Card c) {
    SceneObject* p = c.content;
    auto* panel = p->AddComponent<MissionPanel>();
    const Color tints[] = {{0.25f, 0.35f, 0.7f, 1}, {0.7f, 0.55f, 0.15f, 1}, {0.55f, 0.2f, 0.2f, 1}};
    // The three pictures share one place on the card, and their order in MissionSplash follows i.
    // The drawing inside each one is layered by sorting order: background 2, road 3, cars 4.
    for (int i = 0; i < 3; ++i) {
        SceneObject* splash = k.Node(p, std::string("Splash") + std::to_string(i + 1), {0, 1.3f, 0});
        k.Panel(splash, "Picture", {0, 0, 0.05f}, {5.2f, 2.2f}, tints[i], 0.25f, 2);
        // A road drawn into every picture, and the mission's quarry on it.
        k.Draw(k.Node(splash, "Road", {0, -0.4f, 0}), kv::Mesh::Quad(5.2f, 0.6f),
               Solid({0.12f, 0.12f, 0.14f, 1}), 3);
        // The quarry starts further ahead in each picture, at x 0.6, 1.1 and 1.6, against the
        // player's car at -1.6. Even the last one stays inside the picture, whose right edge is at
        // 2.6.
        k.Draw(k.Node(splash, "Quarry", {0.6f + i * 0.5f, -0.2f, 0}),
               Boxes({{{0, 0, 0}, {0.9f, 0.4f, 0.02f}}, {{-0.2f, 0.25f, 0}, {0.45f, 0.2f, 0.02f}}},
                     i == 0 ? Palette::Blue : Palette::Gold),
               Mat("Unlit/Color", Color::white()), 4);
        k.Draw(k.Node(splash, "You", {-1.6f, -0.35f, 0}),
               Boxes({{{0, 0, 0}, {0.7f, 0.3f, 0.02f}}}, Palette::Health), Mat("Unlit/Color", Color::white()),
               4);
        panel->MissionSplash.push_back(splash);
    }
    panel->MissonLabel = k.Text(p, "Label", "", {0, -0.15f, 0}, 0.34f, Palette::Muted);
    panel->MissonName = k.Text(p, "Name", "", {0, -0.7f, 0}, 0.38f, Palette::Text);
    auto* left = k.Button<MissionChooseNext>(p, "Previous", "<", {-3.1f, 1.3f, 0}, {0.8f, 1.2f},
                                             Palette::Neutral, 0.5f);
    left->mpParent = panel;
    auto* right =
        k.Button<MissionChooseNext>(p, "Next", ">", {3.1f, 1.3f, 0}, {0.8f, 1.2f}, Palette::Neutral, 0.5f);
    // Both arrows act on the same panel and are told apart by IamRightButton alone, which is set
    // just for this one. The panel also keeps both objects, so each side knows the other.
    right->mpParent = panel;
    right->IamRightButton = true;
    panel->NextLeft = &left->gameObject();
    panel->NextRight = &right->gameObject();
    k.Button<Play>(p, "Play", "PLAY", {0, -1.7f, 0}, {4.2f, 1.0f}, Palette::Go, 0.5f)->mission = panel;
}

void BuildSettings(Kit& k, Card c) {
    SceneObject* p = c.content;
    // Only the label comes from here. Each control is placed separately with the same y, so moving
    // a row means changing both numbers.
    auto row = [&](const char* label, float y) {
        k.Text(p, std::string(label) + "Label", label, {-1.6f, y, 0}, 0.34f, Palette::Text);
    };
    row("MUSIC", 2.3f);
    p->AddComponent<MusicONOFF>()->button = Switch(k, p, "MusicSwitch", {1.8f, 2.3f, 0});
    row("SOUND", 1.5f);
    p->AddComponent<SoundONOFF>()->button = Switch(k, p, "SoundSwitch", {1.8f, 1.5f, 0});
    row("VIBRATION", 0.7f);
    p->AddComponent<VibrationsOnOf>()->button = Switch(k, p, "VibrationSwitch", {1.8f, 0.7f, 0});

    row("UNITS", -0.1f);
    kv::TextMesh* unit = k.Text(p, "Unit", "", {-0.3f, -0.1f, 0}, 0.3f, Palette::Gold);
    auto* ut = unit->gameObject().AddComponent<VelocityUnitText>();
    auto* units =
        k.Button<ChangeSpeedUnits>(p, "Units", "", {1.8f, -0.1f, 0}, {2.4f, 0.7f}, Palette::Blue, 0.3f);
    // The units button keeps two texts, this one and the top speed record further down. The second
    // is assigned later simply because that text doesn't exist yet.
    units->_velocityUnitText = ut;

    auto* controls =
        k.Button<Controls>(p, "Controls", "", {0, -0.95f, 0}, {5.6f, 0.7f}, Palette::Neutral, 0.3f);
    // Points at the button's own label. The child exists even though the label text is empty,
    // because ButtonFace makes it either way, and the lookup here depends on that.
    controls->info =
        controls->gameObject().transform().Find("Label")->gameObject().GetComponent<kv::TextMesh>();

    k.Text(p, "RecordLabel", "TOP SPEED", {-1.6f, -1.75f, 0}, 0.26f, Palette::Muted);
    kv::TextMesh* rec = k.Text(p, "Record", "", {-1.6f, -2.15f, 0}, 0.34f, Palette::Gold);
    auto* vt = rec->gameObject().AddComponent<VelocityText>();
    vt->unit = true;
    units->_velocityText = vt;
    rec->gameObject().AddComponent<velocityRecordTextUpdate>();
    k.Text(p, "BestLabel", "BEST SCORE", {1.6f, -1.75f, 0}, 0.26f, Palette::Muted);
    k.Text(p, "Best", "", {1.6f, -2.15f, 0}, 0.34f, Palette::Gold)
        ->gameObject()
        .AddComponent<scoreRecordUpdateText>();
}

SceneObject* Screen(Kit& k, SceneObject* parent, const std::string& name, const std::string& title) {
    SceneObject* s = k.Node(parent, name);
    k.Text(s, "Heading", title, {0, 2.3f, 0}, 0.48f, Palette::Text);
    return s;
}

// The annul flag is passed on to the button, and the free gold screen is the one caller that sets
// it.
void NextButton(Kit& k, SceneObject* screen, const char* label = "NEXT", bool annul = false, float x = 0) {
    k.Button<NextNotificationButton>(screen, "Next", label, {x, -2.85f, 0}, {3, 0.85f}, Palette::Go, 0.4f)
        ->videoAnulledButton = annul;
}

void BuildNotifications(Kit& k, Card c, MainMenuControler* ctl) {
    SceneObject* p = c.content;
    // The queue sits on the always-shown interface root: the main menu fills it while its
    // station is still hidden.
    auto* n = ctl->gameObject().AddComponent<Notification>();
    // Ties the queue to the station whose card holds its screens, as the component itself hangs on
    // another object.
    n->id = St::Notifications;

    SceneObject* records = Screen(k, p, "Records", "NEW RECORD!");
    k.Text(records, "Line", "Your best score:", {0, 1.1f, 0}, 0.32f, Palette::Muted);
    k.Text(records, "Score", "", {0, 0.2f, 0}, 0.8f, Palette::Gold)
        ->gameObject()
        .AddComponent<scoreRecordUpdateText>();
    StarsInMenu* best = nullptr;
    StarRow(k, records, {0, -1.1f, 0}, &best);
    best->bestResult = true;
    NextButton(k, records);
    n->Records = records;

    // Builds one reward screen and returns it for the queue. The amount parameter is a reference
    // to a field of the controller, so assigning it here is what connects the controller to the
    // number on the screen.
    auto reward = [&](const char* name, const char* title, const char* line, kv::Handle<kv::TextMesh>& amount,
                      const Color& color) {
        SceneObject* s = Screen(k, p, name, title);
        k.Text(s, "Line", line, {0, 1.1f, 0}, 0.32f, Palette::Muted);
        amount = k.Text(s, "Amount", "", {0, 0, 0}, 0.95f, color);
        NextButton(k, s, "COLLECT");
        return s;
    };
    // The controller must already exist at this point, since its text fields are filled through
    // the calls below.
    n->CashReward =
        reward("CashReward", "WELCOME BACK!", "Gold for your garage:", ctl->cashRewardText, Palette::Gold);
    n->HpReward =
        reward("HpReward", "HEALTH PACK", "A repair for the road:", ctl->hpRewardText, Palette::Health);
    n->DailyBonus = reward("DailyBonus", "DAILY BONUS", "Come back tomorrow for more.", ctl->dailyRewardText,
                           Palette::Gold);

    SceneObject* video = Screen(k, p, "CashRewardForVideo", "FREE GOLD");
    k.Text(video, "Line", "No video is ready right now.\nTry again after your next run.", {0, 0.6f, 0}, 0.32f,
           Palette::Muted);
    NextButton(k, video, "CONTINUE", true);
    n->CashRewardForVideo = video;

    SceneObject* fan = Screen(k, p, "CashRewardForFacebook", "JOIN THE CREW");
    k.Text(fan, "Line", "Like our page and get 250 gold.", {0, 0.6f, 0}, 0.32f, Palette::Muted);
    NextButton(k, fan, "LATER");
    n->CashRewardForFacebook = fan;

    SceneObject* more = Screen(k, p, "MoreGames", "MORE GAMES");
    k.Text(more, "Line", "More roads are on the way.", {0, 0.6f, 0}, 0.32f, Palette::Muted);
    NextButton(k, more);
    n->MoreGames = more;

    // The score summary: the run's score, stars, gold, top speed and the record slots.
    SceneObject* sum = Screen(k, p, "ScoreSummaryScreen", "RUN SUMMARY");
    auto* ss = sum->AddComponent<ScoreSummary>();
    ss->score = k.Text(sum, "Score", "", {0, 1.5f, 0}, 0.8f, Palette::Gold);
    // The phrases run from weakest to strongest, and their index is their place in the great lists
    // of both the score and the speed screen. The seven texts are put on one spot, so more than
    // one active at a time would overprint.
    const char* greats[] = {"Keep driving!", "Nice start!", "Good run!", "Great run!",
                            "Superb!",       "Amazing!",    "LEGEND!"};
    for (int i = 0; i <= 6; ++i)
        ss->great.push_back(&k.Text(sum, "Great", greats[i], {0, 0.85f, 0}, 0.34f)->gameObject());
    StarsInMenu* last = nullptr;
    StarRow(k, sum, {0, 0.3f, 0}, &last, 0.5f);
    auto* ns = sum->AddComponent<NotificationScore>();
    k.Text(sum, "CashLabel", "gold earned", {-1.7f, -0.3f, 0}, 0.24f, Palette::Muted);
    ns->cash = k.Text(sum, "Cash", "", {-1.7f, -0.7f, 0}, 0.4f, Palette::Gold);
    auto* sp = sum->AddComponent<SpeedSummary>();
    // In the run summary the phrases belong to ScoreSummary, so this component gets just the last
    // speed. The separate speed screen further down also receives a record text and its own
    // phrases.
    sp->showGreatnes = false;
    k.Text(sum, "SpeedLabel", "top speed", {1.7f, -0.3f, 0}, 0.24f, Palette::Muted);
    kv::TextMesh* lastSpeed = k.Text(sum, "Speed", "", {1.7f, -0.7f, 0}, 0.4f, Palette::Text);
    auto* lv = lastSpeed->gameObject().AddComponent<VelocityText>();
    lv->unit = true;
    sp->lastSpeed = lv;
    // Five slots are spread 1.3 apart from x -2.6 to 2.6. They are added from left to right, with
    // the first in gold for the top place.
    SceneObject* slots = k.Node(sum, "Records", {0, -1.35f, 0});
    for (int i = 0; i < 5; ++i)
        ss->LeaderBoardsText.push_back(k.Text(slots, "Slot", "", {-2.6f + i * 1.3f, 0, 0}, 0.22f,
                                              i == 0 ? Palette::Gold : Palette::Muted));
    NextButton(k, sum, "DRIVE ON");
    n->ScoreSummaryScreen = sum;

    SceneObject* speed = Screen(k, p, "SpeedSummaryScreen", "TOP SPEED");
    auto* sps = speed->AddComponent<SpeedSummary>();
    kv::TextMesh* t1 = k.Text(speed, "Last", "", {0, 0.9f, 0}, 0.8f, Palette::Gold);
    auto* v1 = t1->gameObject().AddComponent<VelocityText>();
    v1->unit = true;
    sps->lastSpeed = v1;
    k.Text(speed, "RecordLabel", "record", {0, 0, 0}, 0.26f, Palette::Muted);
    kv::TextMesh* t2 = k.Text(speed, "Record", "", {0, -0.5f, 0}, 0.45f, Palette::Text);
    auto* v2 = t2->gameObject().AddComponent<VelocityText>();
    v2->unit = true;
    sps->topSpeed = v2;
    for (int i = 0; i <= 6; ++i)
        sps->great.push_back(&k.Text(speed, "Great", greats[i], {0, -1.3f, 0}, 0.32f)->gameObject());
    NextButton(k, speed);
    n->SpeedSummaryScreen = speed;

    // All nine screens share the card's content area, so they start hidden and are switched on by
    // the queue. A new screen has to be added to this list, or it would lie over the others from
    // the start.
    for (SceneObject* s :
         {records, n->CashReward.get(), n->HpReward.get(), n->DailyBonus.get(), video, fan, more, sum, speed})
        s->SetActive(false);
}

void BuildNeedMoreCash(Kit& k, Card c) {
    SceneObject* p = c.content;
    k.Text(p, "Line", "Earn gold on the road,\nor get some in the shop.", {0, 1.2f, 0}, 0.34f,
           Palette::Muted);
    // A cylinder stands upright by default. The quarter turn about x points its flat end at the
    // camera, so it reads as a round coin.
    k.Draw(k.Node(p, "Coin", {0, -0.2f, 0}), kv::Mesh::Cylinder(0.55f, 0.1f, 32), Solid(Palette::Gold), 3)
        ->gameObject()
        .transform()
        .setLocalEulerAngles({90, 0, 0});
    k.Button<ButtonCameraChanger>(p, "Shop", "SHOP", {0, -1.5f, 0}, {3, 0.85f}, Palette::Shop, 0.4f)
        ->station = St::Stores;
}

// Not added to any station's ToShow list, unlike the cards, so changing stations does not go
// through the bar.
void BuildTopBar(Kit& k, SceneObject* ui) {
    SceneObject* bar = k.Panel(ui, "TopBar", {0, 0, 0.3f}, {6.6f, 0.8f}, Palette::Card, 0.3f, 1);
    auto* a = bar->AddComponent<OrientedAnchor>();
    a->view = k.view;
    a->landscapeAnchor = a->portraitAnchor = {-1, 1};
    // The bar is 6.6 by 0.8, so these offsets leave 0.15 free at the left edge and 0.2 at the top.
    // Both orientations use the same corner.
    a->landscapeOffset = a->portraitOffset = {3.45f, -0.6f};
    // The text starts empty, and the listener beside it is told by type which value it stands for.
    // Another counter needs only one more call and an icon, as long as there is room in the bar.
    auto counter = [&](const char* name, TextType type, float x, const Color& c) {
        kv::TextMesh* t = k.Text(bar, name, "", {x, 0, -0.05f}, 0.34f, c);
        auto* l = t->gameObject().AddComponent<MenuListener_InLevelText>();
        l->type = type;
        l->textMesh = t;
    };
    // The corner radius of 0.21 is half the side of 0.42, which turns the rounded panel into a
    // disc.
    k.Draw(k.Node(bar, "CoinIcon", {-2.8f, 0, -0.05f}), kv::Mesh::RoundedPanel(0.42f, 0.42f, 0.21f, 6),
           Solid(Palette::Gold), 3);
    counter("Cash", TextType::TOTAL_SCORE_TEXT, -1.6f, Palette::Gold);
    // Two crossed bars of the same colour make a plus sign in a single mesh, so their overlap in
    // the middle can't be seen.
    k.Draw(k.Node(bar, "HealthIcon", {-0.2f, 0, -0.05f}),
           Boxes({{{0, 0, 0}, {0.4f, 0.13f, 0.02f}}, {{0, 0, 0}, {0.13f, 0.4f, 0.02f}}}, Palette::Health),
           Mat("Unlit/Color", Color::white()), 3);
    counter("Health", TextType::HEALTH_SHORT_TEXT_IN_MENU, 0.35f, Palette::Text);
    k.Draw(k.Node(bar, "NitroIcon", {1.3f, 0, -0.05f}),
           Boxes({{{0, 0, 0}, {0.2f, 0.38f, 0.02f}}}, Palette::Blue), Mat("Unlit/Color", Color::white()), 3);
    counter("Nitro", TextType::TOTAL_BOOST_SHORT_TEXT, 2.0f, Palette::Text);
}

void BuildHint(Kit& k, SceneObject* ui) {
    SceneObject* h = k.Node(ui, "KeysHint");
    auto* a = h->AddComponent<OrientedAnchor>();
    a->view = k.view;
    a->landscapeAnchor = {-1, -1};
    a->landscapeOffset = {3.2f, 0.35f};
    a->portraitAnchor = {0, 1};
    a->portraitOffset = {0, -1.4f};
    // Keyboard help suits wide screens, and on a tall one the cards and the top bar need the
    // space.
    a->hideInPortrait = true;
    k.Text(h, "Text", "arrows choose  -  Enter presses  -  Esc goes back", {0, 0, 0}, 0.22f, Palette::Muted);
}

}  // namespace

// --- Kit ------------------------------------------------------------------------------------

SceneObject* Kit::Node(SceneObject* parent, const std::string& name, Vec3 pos) {
    SceneObject* o = e_.CreateObject(name, &parent->transform());
    // The layer is what makes an object part of the interface, because the garage camera masks it
    // out. An object made directly through the engine would miss it unless the layer is set by
    // hand, as Build does for the interface root.
    o->layer = TouchLayer;
    o->transform().setLocalPosition(pos);
    return o;
}

// The order decides what covers what on the flat interface. The values in use are 0 for the card
// rim, 1 for card backs and frames, 2 for highlights and pictures, 3 for button faces and icons, 4
// for stars and cars, 10 for text and 11 for the title's shine.
kv::MeshRenderer* Kit::Draw(SceneObject* o, std::shared_ptr<kv::Mesh> mesh, std::shared_ptr<kv::Material> mat,
                            int order) {
    auto* r = o->AddComponent<kv::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setSharedMaterial(std::move(mat));
    r->sortingOrder = order;
    return r;
}

SceneObject* Kit::Panel(SceneObject* parent, const std::string& name, Vec3 pos, Vec2 size, const Color& c,
                        float radius, int order) {
    SceneObject* o = Node(parent, name, pos);
    Draw(o, kv::Mesh::RoundedPanel(size.x, size.y, radius, 5), Solid(c), order);
    return o;
}

// An empty string still creates the object, which is how texts filled in later are set up. The
// text is centred on pos, so a change in its length grows it evenly to both sides.
kv::TextMesh* Kit::Text(SceneObject* parent, const std::string& name, const std::string& text, Vec3 pos,
                        float size, const Color& color) {
    SceneObject* o = Node(parent, name, pos);
    auto* t = o->AddComponent<kv::TextMesh>();
    t->setText(text);
    t->setCharacterSize(size);
    t->setAnchor(kv::TextAnchor::MiddleCenter);
    t->setAlignment(kv::TextAlignment::Center);
    t->setColor(color);
    t->sortingOrder = 10;
    return t;
}

// Makes the parts a button shares with others of its kind, without any behaviour. The child names
// "Highlight" and "Label" are looked up by the level and settings cards, so they have to stay as
// they are.
SceneObject* Kit::ButtonFace(SceneObject* parent, const std::string& name, const std::string& label, Vec3 pos,
                             Vec2 size, const Color& c, float labelSize) {
    SceneObject* o = Node(parent, name, pos);
    // The corner radius follows the shorter side: a face of 5.2 by 1.05 gets 1.05 * 0.28 = 0.294.
    // Wide and narrow buttons of one height therefore have the same corners.
    Draw(o, kv::Mesh::RoundedPanel(size.x, size.y, std::min(size.x, size.y) * 0.28f, 5), Solid(c), 3);
    auto* col = o->AddComponent<kv::BoxCollider>();
    col->size = {size.x, size.y, 0.4f};
    SceneObject* hl = Node(o, "Highlight", {0, 0, 0.04f});
    // The highlight is 0.2 larger each way and is drawn behind the face, so it appears as an
    // outline 0.1 wide.
    Draw(hl, kv::Mesh::RoundedPanel(size.x + 0.2f, size.y + 0.2f, std::min(size.x, size.y) * 0.34f, 5),
         Solid(Palette::Highlight), 2);
    hl->SetActive(false);
    Text(o, "Label", label, {0, 0, -0.05f}, labelSize);
    return o;
}

// A second call for the same station replaces the first, and an empty function counts as no
// filler. Build reads the map once, so a call made after it has run does not change that template.
// The notifications station is not looked up there.
void SetStationFiller(int station, StationFiller fn) {
    Fillers()[station] = std::move(fn);
}

std::shared_ptr<kv::Texture> StarTexture() {
    static std::shared_ptr<kv::Texture> tex;
    // The picture is drawn once and then shared by all the stars, so changing its pixels anywhere
    // would change each of them.
    if (tex) return tex;
    const int w = 128, h = 64;
    auto t = std::make_shared<kv::Texture>(w, h, Color{0, 0, 0, 0});
    t->name = "StarHalves";
    t->wrapMode = kv::TextureWrapMode::Clamp;
    // Smaller mipmap levels average neighbouring pixels and would mix the dim star with the gold
    // one beside it. The clamp keeps the far edges from bleeding into each other.
    t->mipmaps = false;
    for (int half = 0; half < 2; ++half)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < h; ++x) {
                // Maps pixel centres to the range -1 to 1: x 0 becomes about -0.984 and x 63 about
                // 0.984. The half pixel keeps the star symmetrical.
                float px = (x + 0.5f) / h * 2 - 1, py = (y + 0.5f) / h * 2 - 1;
                float r = std::sqrt(px * px + py * py);
                // Subtracting a quarter turn makes the angle 0 point straight up, so the star
                // stands on two points with one at the top.
                float a = std::atan2(py, px) - kPi / 2;
                // A five-pointed star: the radius swings between the points and the notches.
                float k = std::fmod(std::fabs(a) + kPi / 5, 2 * kPi / 5) - kPi / 5;
                // The folded angle k runs from -36 to 36 degrees within each fifth of the circle.
                // At a tip k is 0, the cosine is 1 and the radius is 0.92; at a notch k * 2.5
                // reaches 90 degrees and the radius falls to 0.42. The sixth power narrows the
                // points.
                float edge = 0.42f + 0.5f * std::pow(std::cos(k * 2.5f), 6.f);
                // Pixels outside stay transparent from the initial fill. The factor keeps even the
                // tips at about 0.87, so the two stars don't touch at the middle of the texture.
                if (r > edge * 0.95f) continue;
                Color c = half == 1 ? Color{1, 0.82f, 0.2f, 1} : Color{0.35f, 0.38f, 0.45f, 0.9f};
                // The outer band, from 0.8 to 0.95 of the radius, gets a darker shade that
                // outlines the star.
                if (r > edge * 0.8f)
                    c = half == 1 ? Color{0.85f, 0.5f, 0.05f, 1} : Color{0.22f, 0.24f, 0.3f, 0.9f};
                // The gold star is shifted right by one half, 64 pixels, so the left half of the
                // texture is the dim star.
                t->SetPixel(half * h + x, y, c);
            }
    t->Apply();
    tex = t;
    return tex;
}

std::shared_ptr<kv::Texture> SwitchTexture() {
    static std::shared_ptr<kv::Texture> tex;
    if (tex) return tex;
    const int w = 128, h = 128;
    auto t = std::make_shared<kv::Texture>(w, h, Color{0, 0, 0, 0});
    t->name = "Switch";
    t->wrapMode = kv::TextureWrapMode::Clamp;
    // As with the stars, the two pictures share one texture, and mipmaps would blend the green
    // state into the grey one.
    t->mipmaps = false;
    // Lower half: on (green, knob right); upper half: off (grey, knob left).
    for (int half = 0; half < 2; ++half) {
        bool on = half == 0;
        Color track = on ? Color{0.15f, 0.68f, 0.35f, 1} : Color{0.3f, 0.33f, 0.4f, 1};
        float kx = on ? 96 : 32;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < w; ++x) {
                // The distance dx is 0 between x 32 and 96 and grows outside that band, which
                // gives the pill its round ends. For px 5.5 it is 26.5, inside the radius of 27,
                // while px 4.5 gives 27.5 and stays clear.
                float cy = 32, py = y + 0.5f, px = x + 0.5f;
                // A pill: two half circles and the band between.
                float dx = std::max({32 - px, 0.f, px - 96});
                bool inTrack = dx * dx + (py - cy) * (py - cy) <= 27 * 27;
                bool inKnob = (px - kx) * (px - kx) + (py - cy) * (py - cy) <= 22 * 22;
                // The knob is tested first because it lies wholly inside the track. Its radius of
                // 22 against 27 leaves a ring of 5 pixels of track visible around it.
                if (inKnob)
                    t->SetPixel(x, half * 64 + y, {0.96f, 0.96f, 0.96f, 1});
                else if (inTrack)
                    t->SetPixel(x, half * 64 + y, track);
            }
    }
    t->Apply();
    tex = t;
    return tex;
}

// The order of the steps matters: the spots must exist before the cards that register with them,
// the interface camera before anything that is anchored to it, and the controller before the
// notification screens that fill its fields.
SceneObject* Build(kv::Engine& e) {
    SceneObject* root = e.CreateTemplate(TemplateName);

    // The garage, lit by a low evening sun through the door.
    SceneObject* set = e.CreateObject("Garage", &root->transform());
    BuildGarage(e, set);
    SceneObject* sun = e.CreateObject("Sun", &root->transform());
    sun->transform().setLocalEulerAngles({35, 200, 0});
    sun->AddComponent<kv::Light>()->intensity = 1.05f;

    // The rig with the real camera, and the stations.
    SceneObject* rig = e.CreateObject("MenuCameraRig", &root->transform());
    rig->tag = "MainCamera";
    auto* cam = rig->AddComponent<kv::Camera>();
    cam->fieldOfView = 50;
    cam->clearFlags = kv::CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.32f, 0.22f, 0.3f, 1};
    cam->nearClipPlane = 0.1f;
    // Far enough to reach the hills at z 300 from the stations in the garage.
    cam->farClipPlane = 500;
    // Shows each layer except the touch layer, so the interface never appears in the garage view.
    cam->cullingMask = ~(1u << TouchLayer);
    auto* manager = rig->AddComponent<MainMenuCameraManager>();
    manager->RealCamera = cam;
    SceneObject* stations = e.CreateObject("Stations", &root->transform());
    // Indexed by station id, which works because the loop adds one spot for each id from 0 upwards
    // without skipping any. The manager's camera list has the same order.
    std::vector<MenuCamera*> spots;
    for (int i = 0; i < St::Count; ++i) {
        StationSpot s = Spot(i);
        SceneObject* o = e.CreateObject(std::string("Station_") + St::EventName(i), &stations->transform());
        o->transform().setLocalPosition(s.position);
        // Both aims are worked out here. The transform holds the one for wide screens, and the one
        // for tall screens is stored beside it, so a change of orientation needs no new
        // calculation.
        o->transform().setLocalRotation(AimBeside(s, false));
        auto* mc = o->AddComponent<MenuCamera>();
        mc->hasPortraitRotation = true;
        mc->portraitRotation = AimBeside(s, true);
        mc->fieldOfView = s.fov;
        mc->SWRVE_EventName = St::EventName(i);
        manager->cameras.push_back(mc);
        spots.push_back(mc);
    }
    manager->MainMenu = spots[St::Home];

    // The interface.
    SceneObject* ui = e.CreateObject("Interface", &root->transform());
    ui->layer = TouchLayer;
    ui->transform().setLocalPosition(kInterfacePosition);
    Kit k(e);
    // Ten units in front of the interface plane, so a smaller z means nearer the viewer. Labels
    // therefore use slightly negative z values and backgrounds positive ones.
    SceneObject* camObj = k.Node(ui, "InterfaceCamera", {0, 0, -10});
    kv::Camera* uiCam = AddInterfaceCamera(camObj, kHalfHeight, TouchLayer);
    camObj->AddComponent<MirvakInputManager>();
    // Must come before the top bar, the hint and the cards, because each anchor copies this
    // pointer when it is made. Creating the camera's own node needs no view, so that can come
    // first.
    k.view = uiCam;
    ui->AddComponent<_Menu_LeveL_EventDispatcher>();
    auto* nav = ui->AddComponent<MenuKeyNavigation>();
    nav->view = uiCam;
    auto* ctl = ui->AddComponent<MainMenuControler>();

    BuildTopBar(k, ui);
    BuildHint(k, ui);
    SceneObject* cards = k.Node(ui, "Cards");
    // Makes a card and adds its root to the ToShow list of the station with the same id. A card
    // made without this step would not be tied to any camera spot.
    auto card = [&](int id, bool back = true) {
        Card c = MakeCard(k, cards, id, St::Title(id), back);
        spots[size_t(id)]->ToShow.push_back(c.root);
        return c;
    };
    BuildHome(k, card(St::Home, false));
    BuildLevels(k, card(St::Levels));
    BuildMissions(k, card(St::Missions));
    BuildSettings(k, card(St::Settings));
    BuildNotifications(k, card(St::Notifications, false), ctl);
    BuildNeedMoreCash(k, card(St::NeedMoreCash));
    const std::pair<int, const char*> slots[] = {
        {St::Garage, "Your cars, paints, wheels and neon\nare waiting here."},
        {St::Stores, "Gold, health packs and deals\nare stocked here."},
        {St::Abilities, "Shield, nitro, health and gold\nupgrades are built here."},
        {St::MysteryBox, "What is inside the crate?"},
        {St::BoosterPacks, "Booster packs for your next runs."},
        {St::Achievements, "Your trophies stand here."},
    };
    for (auto& [id, line] : slots) {
        Card c = card(id);
        // A registered filler takes the place of the waiting line. The test of the function itself
        // also covers an entry that was set to an empty function, which would throw if called.
        auto it = Fillers().find(id);
        if (it != Fillers().end() && it->second)
            it->second(k, c.content);
        else
            Placeholder(k, c.content, line);
    }
    // Fillers of the stations built above add to their content too.
    for (int id :
         {int(St::Home), int(St::Levels), int(St::Missions), int(St::Settings), int(St::NeedMoreCash)}) {
        // These cards already have their built-in widgets, so a filler here adds to them and runs
        // last. A station without one is simply skipped, with no placeholder.
        auto it = Fillers().find(id);
        if (it == Fillers().end() || !it->second) continue;
        // The path repeats the names MakeCard gives to the card and its content. If they stopped
        // matching, the lookup would find nothing and the filler would be passed over silently.
        if (kv::Transform* t =
                cards->transform().Find(std::string("Station") + std::to_string(id) + "/Content"))
            it->second(k, &t->gameObject());
    }

    // The controller gets its spots by station id, and its MainMenu is the same spot the camera
    // manager was given, so the two agree on where home is.
    ctl->MainMenu = spots[St::Home];
    ctl->CameraNotification = spots[St::Notifications];
    ctl->NeedMoreCashCamera = spots[St::NeedMoreCash];
    ctl->MysteryBoxCamera = spots[St::MysteryBox];
    ctl->BoosterPacksCamera = spots[St::BoosterPacks];
    ctl->Stores = spots[St::Stores];
    return root;
}

void Install(kv::Engine& engine) {
    // Only hands Build over and doesn't call it here, so fillers registered after this line still
    // count as long as the template has not been built.
    kv::TemplateLibrary::Of(engine).AddBuilder(TemplateName, Build);
}

}  // namespace MainMenuScene
