#include "game/analytics/SWRVE_EventsManager.h"

void SWRVE_EventsManager::OutOfHealth() {}

void SWRVE_EventsManager::LevelBegins() {}

void SWRVE_EventsManager::ActionAfterRoadBlock(const std::string& name) { (void)name; }

void SWRVE_EventsManager::LevelEnds(bool success) { (void)success; }

void SWRVE_EventsManager::Controls(bool swipe) { (void)swipe; }

void SWRVE_EventsManager::OutOfHealth_WhenPlayer_TryTo_Fix() {}
void SWRVE_EventsManager::UiEvent(const std::string& name) { (void)name; }
void SWRVE_EventsManager::Crash() {}
void SWRVE_EventsManager::OutOfHealthToContinue() {}
void SWRVE_EventsManager::OutOfGas() {}
void SWRVE_EventsManager::OutOfGasFirstTime() {}
void SWRVE_EventsManager::Tutorial(int step) { (void)step; }
