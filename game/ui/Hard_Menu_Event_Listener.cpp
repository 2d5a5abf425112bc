#include "game/ui/Hard_Menu_Event_Listener.h"

#include "engine/core/Object.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

Hard_Menu_Event_Listener::~Hard_Menu_Event_Listener() {
    Unsubscribe();
}

void Hard_Menu_Event_Listener::Start() {
    Unsubscribe();
    kv::Handle<Hard_Menu_Event_Listener> self(this);
    token_ = _Menu_LeveL_EventDispatcher::AddUpdateHandler([self](int eventId) {
        Hard_Menu_Event_Listener* l = self.get();
        if (l && eventId == l->id) l->OnUpdate();
    });
    OnUpdate();
}

void Hard_Menu_Event_Listener::OnDestroy() {
    Unsubscribe();
}

void Hard_Menu_Event_Listener::Unsubscribe() {
    if (token_) _Menu_LeveL_EventDispatcher::RemoveUpdateHandler(token_);
    token_ = 0;
}
