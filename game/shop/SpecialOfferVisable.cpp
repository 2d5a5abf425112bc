/*
 * Registers the marker as the instance before hiding it, so Show can still find it while inactive.
 */
#include "game/shop/SpecialOfferVisable.h"

#include "engine/core/SceneObject.h"

void SpecialOfferVisable::Awake() {
    Set(this);
    gameObject().SetActive(false);
}

void SpecialOfferVisable::Show() {
    if (SpecialOfferVisable* s = instance()) s->gameObject().SetActive(true);
}
