// The base of the interface's counters and panels that follow one event id on the dispatcher's
// update channel. It subscribes when enabled and shows the current value at once, and it
// unsubscribes when disabled, so a hidden listener costs nothing and is never stale when shown.
#pragma once

#include "engine/core/Component.h"

class Menu_Event_Listener : public kv::Component {
    KV_COMPONENT(Menu_Event_Listener)
  public:
    Menu_Event_Listener() = default;
    Menu_Event_Listener(const Menu_Event_Listener& o) : kv::Component(o), id(o.id) {}
    ~Menu_Event_Listener() override;

    int id = 0;  // the event id it follows
    virtual void OnUpdate() {}

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Unsubscribe();
    int token_ = 0;
};
