// Objects that live across scenes and are woken for each level and put to sleep in the menus.
#pragma once

class IWakeUp {
  public:
    virtual ~IWakeUp() = default;
    virtual void WakeUp() = 0;
    virtual void Sleep() = 0;
};
