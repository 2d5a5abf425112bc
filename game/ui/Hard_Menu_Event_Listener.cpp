/*
 * Holds one subscription by its token: Start releases the held token before taking a new one, so
 * starting again replaces the subscription, and both teardown paths release it.
 */
#include "game/ui/Hard_Menu_Event_Listener.h"

#include "game/ui/_Menu_LeveL_EventDispatcher.h"

Hard_Menu_Event_Listener::~Hard_Menu_Event_Listener() {
    Unsubscribe();
}

void Hard_Menu_Event_Listener::Start() {
    UnsubscribeListener(token_);
    token_ = SubscribeListenerById(this);
    OnUpdate();
}

void Hard_Menu_Event_Listener::OnDestroy() {
    Unsubscribe();
}

void Hard_Menu_Event_Listener::Unsubscribe() { UnsubscribeListener(token_); }
