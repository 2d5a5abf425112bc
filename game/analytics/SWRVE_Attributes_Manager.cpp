#include "game/analytics/SWRVE_Attributes_Manager.h"

void SWRVE_Attributes_Manager::UpdateUserAttributes() {}

void SWRVE_Attributes_Manager::UpdateUserCurrencies() {}
