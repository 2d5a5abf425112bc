// The interface's event dispatcher: gameplay and profile changes reach the HUD and the menus
// through it, as an event id on one of three channels (update, show, hide).
//
// The handler lists are static, so a raiser needs no scene object; the component that carries
// the class empties every list when it is destroyed (the scene closes). Handlers are added with
// the Add* calls, which return a token for the matching Remove*. Raising copies the list first:
// a handler may add or remove handlers (itself included); one removed during a raise is not
// called any more in that raise. Raising a channel with no handlers does nothing.
#pragma once

#include <functional>

#include "game/ui/MenuLeveLEventHandlerType.h"
#include "game/util/SingletonBehaviour.h"

using MenuEventHandler = std::function<void(int id)>;

class _Menu_LeveL_EventDispatcher : public SingletonBehaviour<_Menu_LeveL_EventDispatcher> {
    KV_COMPONENT(_Menu_LeveL_EventDispatcher)
  public:
    // The three events.
    static int AddUpdateHandler(MenuEventHandler h);
    static void RemoveUpdateHandler(int token);
    static int AddShowHandler(MenuEventHandler h);
    static void RemoveShowHandler(int token);
    static int AddHideHandler(MenuEventHandler h);
    static void RemoveHideHandler(int token);
    static int UpdateHandlerCount();
    static int ShowHandlerCount();
    static int HideHandlerCount();
    static void ClearAllHandlers();

    // Raising an event on a channel.
    static void UpdateHandlers(int id);
    static void ShowHandlers(int id);
    static void HideHandlers(int id);

    // The named raisers.
    static void ShowCamera();
    static void UpdateHealth();
    static void UpdateGold();
    static void UpdateBoost();
    static void UpdateGas();
    static void UpdateSave_Me();
    static void UpdateScore();
    static void UpdateTotal_Score();
    static void UpdateShield();
    static void UpdateFillGas();
    static void CashEarned();
    static void CashFailure();
    // A run event on the show channel; false when nobody listens (no interface in the scene).
    static bool RunEvent(MenuLeveLEventHandlerType id);

    void Awake() override;
    void OnDestroy() override;
};

// Subscribes a listener component (with an `id` and an `OnUpdate()`) to the update channel for
// its own id. The handler reaches the listener through a handle, so a destroyed one is skipped.
template <class L>
int SubscribeListenerById(L* listener) {
    kv::Handle<L> self(listener);
    return _Menu_LeveL_EventDispatcher::AddUpdateHandler([self](int eventId) {
        L* l = self.get();
        if (l && eventId == l->id) l->OnUpdate();
    });
}

// Ends a subscription made by SubscribeListenerById and clears the token.
inline void UnsubscribeListener(int& token) {
    if (token) _Menu_LeveL_EventDispatcher::RemoveUpdateHandler(token);
    token = 0;
}
