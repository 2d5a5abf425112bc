/*
 * Ties a listener's dispatcher subscription to its enabled time and its lifetime.
 */
#include "game/ui/Menu_Event_Listener.h"

#include "game/ui/_Menu_LeveL_EventDispatcher.h"

Menu_Event_Listener::~Menu_Event_Listener() {
    Unsubscribe();
}

void Menu_Event_Listener::OnEnable() {
    // Dropping the old token first keeps a repeated enable from subscribing twice.
    UnsubscribeListener(token_);
    token_ = SubscribeListenerById(this);
    OnUpdate();
}

void Menu_Event_Listener::OnDisable() {
    Unsubscribe();
}

void Menu_Event_Listener::Unsubscribe() { UnsubscribeListener(token_); }
