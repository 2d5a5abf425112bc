/*
 * Copies the landscape or portrait values into the inherited anchor and offset, then lets
 * ScreenAnchor::Apply place the object from them; Choose therefore has to run before Apply.
 */
#include "game/ui/OrientedAnchor.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"

bool OrientedAnchor::Portrait() {
    int w = kv::Screen::width(), h = kv::Screen::height();
    // The limit is 1.2, not 1, so a square screen counts as tall too: 1080 x 1920 gives 0.56 and
    // is tall, 1920 x 1080 gives 1.78 and is wide. An unknown size counts as wide.
    return w > 0 && h > 0 && float(w) / float(h) < 1.2f;
}

void OrientedAnchor::Choose() {
    bool tall = Portrait();
    anchor = tall ? portraitAnchor : landscapeAnchor;
    offset = tall ? portraitOffset : landscapeOffset;
    if (hideInPortrait) {
        kv::Vec3 s = transform().localScale();
        (void)s;
        // The children are switched rather than this object, which stays active so that LateUpdate
        // can bring them back when the screen turns.
        for (kv::Transform* c : transform().children()) c->gameObject().SetActive(!tall);
    }
}

void OrientedAnchor::OnEnable() {
    Choose();
    Apply();
}

void OrientedAnchor::LateUpdate() {
    Choose();
    Apply();
}
