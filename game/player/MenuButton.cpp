/*
 * Mark shows the highlight and sets Marked unless mark is off; Unmark undoes both whatever mark
 * says.
 */
#include "game/player/MenuButton.h"

void MenuButton::Start() {
    if (kv::SceneObject* h = activeMesh.get()) h->SetActive(false);
    Init();
}

void MenuButton::Mark() {
    if (!mark) return;
    if (kv::SceneObject* h = activeMesh.get()) h->SetActive(true);
    Marked = true;
}

void MenuButton::Unmark() {
    if (kv::SceneObject* h = activeMesh.get()) h->SetActive(false);
    Marked = false;
}
