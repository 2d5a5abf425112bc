#include "game/camera/MenuCamera.h"

void MenuCamera::ShowObjects(bool show) {
    for (auto& h : ToShow)
        if (kv::SceneObject* o = h.get()) o->SetActive(show);
}
