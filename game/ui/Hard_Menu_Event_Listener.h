// A listener of one event id that keeps reacting while disabled: it subscribes (and shows the
// current value) before its first frame and unsubscribes only when destroyed.
#pragma once

#include "engine/core/Component.h"

class Hard_Menu_Event_Listener : public kv::Component {
    KV_COMPONENT(Hard_Menu_Event_Listener)
  public:
    Hard_Menu_Event_Listener() = default;
    Hard_Menu_Event_Listener(const Hard_Menu_Event_Listener& o) : kv::Component(o), id(o.id) {}
    ~Hard_Menu_Event_Listener() override;

    int id = 0;
    virtual void OnUpdate() {}

    void Start() override;
    void OnDestroy() override;

  private:
    void Unsubscribe();
    int token_ = 0;
};
