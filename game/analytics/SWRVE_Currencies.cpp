/*
 * Passes each grant through one helper, which drops amounts of zero or less and obeys the sending
 * switch, then counts the event and reports it to the client under the currency's name.
 */
#include "game/analytics/SWRVE_Currencies.h"

#include "game/analytics/AnalyticsClient.h"

namespace {
void Given(const char* name, int amount) {
    if (amount <= 0 || !AnalyticsRuntime::SendingOn()) return;
    AnalyticsRuntime::CountEvent();
    AnalyticsRuntime::Client().currencyGiven(name, amount);
}
}  // namespace

void SWRVE_Currencies::Gold(int amount) {
    Given("gold", amount);
}
void SWRVE_Currencies::Health(int amount) {
    Given("health", amount);
}
void SWRVE_Currencies::Nitro(int amount) {
    Given("nitro", amount);
}
void SWRVE_Currencies::Shield(int amount) {
    Given("shield", amount);
}
void SWRVE_Currencies::MysteryBox() {
    Given("mystery box", 1);
}
