// The main menu's camera rig: it moves the one real camera between the menu's stations, gliding
// there with a floating swing that dies out in about a second or jumping at once, blends the
// field of view to the station's, shows the current station's objects (and hides the others'),
// and announces every change on the interface dispatcher's show channel (CAMERA_CHANGE). Its
// presence tells that the main menu is loaded.
//
// Contract:
// - At creation the home station (`MainMenu`) is moved to position 0 of `cameras` and every station
//   is numbered by its position, then the rig takes the placement of `camera` (or the home
//   station) and every station's objects but the current one's are hidden.
// - Set_Current_MenuCamera_Id glides, quickMenuCamera jumps (the rig stands at the station in the
//   same frame); an index outside the stations is refused with a log line.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "game/camera/MenuCamera.h"
#include "game/util/SingletonBehaviour.h"

class MainMenuCameraManager : public SingletonBehaviour<MainMenuCameraManager> {
    KV_COMPONENT(MainMenuCameraManager)
  public:
    kv::Handle<MenuCamera> MainMenu;
    std::vector<kv::Handle<MenuCamera>> cameras;
    int current_MenuCamera_id = 0;
    kv::Vec3 currentActiveOffset{1, 1, 1};
    kv::Vec3 currentOffset{1, 1, 1};
    kv::Quat currentRotation{1, 0, 0, 0};
    kv::Quat currentActiveRotation{1, 0, 0, 0};
    kv::Handle<kv::Camera> RealCamera;
    float floatingLerp = 0;
    kv::Handle<kv::SceneObject> camera;

    MenuCamera* operator[](int index) const;
    int count() const { return int(cameras.size()); }
    MenuCamera* CurrentMenuCamera() const { return (*this)[current_MenuCamera_id]; }

    // The vertical view a station's field of view needs on a screen of this shape: on screens
    // narrower than 3:2 (a phone held upright) it widens so the station's width stays in view.
    static float FieldOfViewFor(float stationFov, float aspect);

    void Set_Current_MenuCamera_Id(int index);
    void quickMenuCamera(int index);
    void setCurrentCamera();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool Valid(int index) const;
};
