#include "game/world/CurvatureManager.h"

#include "game/util/SingletonBehaviour.h"

CurvatureManager* CurvatureManager::instance() {
    return OwnInstance<CurvatureManager>::Get();
}
void CurvatureManager::Awake() {
    OwnInstance<CurvatureManager>::Set(this);
}
void CurvatureManager::OnDestroy() {
    if (OwnInstance<CurvatureManager>::Get() == this) OwnInstance<CurvatureManager>::Clear();
}
