#include "game/ui/Menu_Event_Listener.h"

#include "engine/core/Object.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

Menu_Event_Listener::~Menu_Event_Listener() {
    Unsubscribe();
}

void Menu_Event_Listener::OnEnable() {
    Unsubscribe();
    kv::Handle<Menu_Event_Listener> self(this);
    token_ = _Menu_LeveL_EventDispatcher::AddUpdateHandler([self](int eventId) {
        Menu_Event_Listener* l = self.get();
        if (l && eventId == l->id) l->OnUpdate();
    });
    OnUpdate();
}

void Menu_Event_Listener::OnDisable() {
    Unsubscribe();
}

void Menu_Event_Listener::Unsubscribe() {
    if (token_) _Menu_LeveL_EventDispatcher::RemoveUpdateHandler(token_);
    token_ = 0;
}
