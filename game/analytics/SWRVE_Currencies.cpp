#include "game/analytics/SWRVE_Currencies.h"

void SWRVE_Currencies::Gold(int) {}
void SWRVE_Currencies::Health(int) {}
void SWRVE_Currencies::Nitro(int) {}
void SWRVE_Currencies::Shield(int) {}
