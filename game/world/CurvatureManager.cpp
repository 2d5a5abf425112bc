/*
 * Moves offset.x at a steady rate toward a target and publishes it as a shader global, which the
 * WorldBend readers fetch back so that CPU code bends by the same values. Awake registers the
 * instance and seeds the generator; Start publishes the initial offset and makes it the target
 * too, so the first enabled Update picks a new target at once.
 */
#include "game/world/CurvatureManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "game/util/SingletonBehaviour.h"
#include "game/world/WorldBend.h"

namespace WorldBend {
kv::Vec4 CurrentOffset() {
    return kv::Shader::GetGlobalVector("_QOffset");
}
float CurrentDist() {
    kv::Vec4 d;
    // 30 equals the default of CurveParameters::Distance, for callers that ask before "_Dist" has
    // been written.
    return kv::Shader::GetGlobalVector("_Dist", d) ? d.x : 30.f;
}
}  // namespace WorldBend

CurvatureManager* CurvatureManager::instance() {
    return OwnInstance<CurvatureManager>::Get();
}

void CurvatureManager::Awake() {
    OwnInstance<CurvatureManager>::Set(this);
    _rand.Seed(uint64_t(kv::Random::engineRng().NextU32()) << 16 ^ 0xc0ffeeULL);
}

void CurvatureManager::Start() {
    WriteToShaders();
    nextHorizontalCurve = offset.x;
}

void CurvatureManager::Update() {
    if (DisableDinamicCurvature) return;
    const CurveParameters& p = Parameters;
    // Exact comparison works because arrival below assigns the target itself to offset.x.
    if (nextHorizontalCurve == offset.x) {
        // With the defaults, moves to the right from 0 go to 15, then 30; at 30 another right pick
        // leaves the target unchanged, so the next frame draws again.
        if (_rand.NextDouble() > 0.5)
            nextHorizontalCurve = std::min(nextHorizontalCurve + p.MaxHorizontal * 0.5f, p.MaxHorizontal);
        else
            nextHorizontalCurve = std::max(nextHorizontalCurve + p.MinHorizontal * 0.5f, p.MinHorizontal);
        horizontalStartPosition = nextHorizontalCurve < offset.x ? -1.f : 1.f;
    }
    if (nextHorizontalCurve != offset.x) {
        // The clamp limits one frame to 1 unit of bend, however long it took.
        const float step = std::clamp(kv::Time::deltaTime() * p.ChangeCurveSpeed, 0.f, 1.f);
        offset.x += horizontalStartPosition * step;
        if ((horizontalStartPosition > 0 && offset.x > nextHorizontalCurve) ||
            (horizontalStartPosition < 0 && offset.x < nextHorizontalCurve))
            offset.x = nextHorizontalCurve;
    }
    WriteToShaders();
}

void CurvatureManager::WriteToShaders() const {
    kv::Shader::SetGlobalVector("_QOffset", offset);
    kv::Shader::SetGlobalFloat("_Dist", Parameters.Distance);
}

void CurvatureManager::OnDestroy() {
    // A replaced instance must not unregister its successor or flatten the bend that one is
    // drawing.
    if (OwnInstance<CurvatureManager>::Get() != this) return;
    OwnInstance<CurvatureManager>::Clear();
    // Menus and the loading scene are drawn straight.
    kv::Shader::SetGlobalVector("_QOffset", kv::Vec4(0));
}
