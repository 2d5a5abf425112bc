/*
 * Shows or hides a station's objects and picks its view by the screen's shape.
 */
#include "game/camera/MenuCamera.h"

#include "engine/platform/Screen.h"

void MenuCamera::ShowObjects(bool show) {
    for (auto& h : ToShow)
        if (kv::SceneObject* o = h.get()) o->SetActive(show);
}

kv::Quat MenuCamera::RotationFor(bool portrait) const {
    return portrait && hasPortraitRotation ? portraitRotation : transform().rotation();
}

bool MenuCamera::PortraitScreen() {
    int w = kv::Screen::width(), h = kv::Screen::height();
    // A width or height of zero counts as not tall, which also avoids dividing by zero.
    return w > 0 && h > 0 && float(w) / float(h) < 1.2f;
}
