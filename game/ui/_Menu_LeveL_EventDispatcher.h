// The interface's event dispatcher: gameplay and profile changes reach the HUD and the menus
// through it. So far only the raisers the profile calls exist, and they do nothing yet; the
// interface subsystem completes the class with its handler lists.
#pragma once

#include "game/util/SingletonBehaviour.h"

class _Menu_LeveL_EventDispatcher : public SingletonBehaviour<_Menu_LeveL_EventDispatcher> {
  public:
    static void UpdateHealth();
    static void UpdateBoost();
    static void UpdateTotal_Score();
    static void UpdateShield();
    static void UpdateFillGas();
};
