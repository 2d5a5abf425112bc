// The world bend of a level: the curving shaders displace every vertex by an offset that grows
// with the square of its distance ahead of the camera (WorldBend.h), and this manager wanders the
// sideways part of that offset between its limits, half a range at a time, choosing left or right
// at random at each arrival.
//
// The offset and the distance go to the shaders as global values ("_QOffset", "_Dist"), so every
// curving material bends, also those made or copied after the level started; a material that
// sets its own "_QOffset" keeps it. The run state writes Parameters.ChangeCurveSpeed (0 while a
// wreck is handled, 3 after a continue). Its generator is its own, seeded from the engine's, so a
// seeded run bends the same way every time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

class CurvatureManager : public kv::Component {
    KV_COMPONENT(CurvatureManager)
  public:
    struct CurveParameters {
        float MaxHorizontal = 30;
        float MinHorizontal = -30;
        float ChangeCurveSpeed = 1;  // units of bend per second
        float Distance = 30;         // the shaders' "_Dist"
    };

    kv::Vec4 offset{0, 0, 0, 0};  // x: the sideways bend, y: the drop over the horizon
    CurveParameters Parameters;
    float nextHorizontalCurve = 0;
    float horizontalStartPosition = 0;  // +1 or -1: the way offset.x travels to its target
    bool DisableDinamicCurvature = false;
    kv::Rng _rand;

    static CurvatureManager* instance();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Writes offset and Parameters.Distance to the shaders' global values.
    void WriteToShaders() const;
};
