#include "game/modes/Tutorial.h"

void Tutorial::ShowHide(bool show) {
    for (auto& h : tutorialObjects)
        if (kv::SceneObject* o = h.get()) o->SetActive(show);
}

void Tutorial::InitTutorial() {}
