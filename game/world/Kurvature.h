// Puts objects that are drawn without the curving shaders (chests hanging from cranes, drums) on
// the bent road: every frame each of `kurvedObjects` is placed at this object's position moved by
// the bend at this object's distance ahead of the main camera, with the formula the shaders use
// (WorldBend.h), and, with `rotation`, tilted by (offset.y, offset.x, 0) * a / 2 degrees.
//
// `meshScale` / (`dist` / 100) (0.005 with the defaults) scales the bend relative to the shaders':
// at the defaults an object moves exactly as the road vertex under it. A `dist` of 0 or less is
// refused with a log line and the default is used.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class Kurvature : public kv::Component {
    KV_COMPONENT(Kurvature)
  public:
    static constexpr float DefaultDist = 200;
    static constexpr float DefaultMeshScale = 0.01f;

    std::vector<kv::Handle<kv::SceneObject>> kurvedObjects;
    float dist = DefaultDist;
    float meshScale = DefaultMeshScale;
    float _meshScale = DefaultMeshScale;
    bool rotation = true;

    void Start() override;
    void Update() override;
    // Places the objects now (the chests call it when they are put on a crane or a drum node).
    void Kurve();
    // The bend factor `a` of an object `dz` units ahead of the camera.
    float BendFactor(float dz) const;

  private:
    bool started_ = false;
    void Prepare();
};
