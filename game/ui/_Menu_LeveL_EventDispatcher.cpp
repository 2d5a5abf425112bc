#include "game/ui/_Menu_LeveL_EventDispatcher.h"

void _Menu_LeveL_EventDispatcher::UpdateHealth() {}
void _Menu_LeveL_EventDispatcher::UpdateBoost() {}
void _Menu_LeveL_EventDispatcher::UpdateTotal_Score() {}
void _Menu_LeveL_EventDispatcher::UpdateShield() {}
void _Menu_LeveL_EventDispatcher::UpdateFillGas() {}
