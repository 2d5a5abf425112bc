// What a completed purchase grants: the fulfilment entry by product id and the single grants.
// Every grant marks the player as paying and saves the profile; called inside a save batch they
// commit together with the rest of the purchase.
#pragma once

#include <string>

class OnConsumeMethods {
  public:
    OnConsumeMethods() = delete;
    // Grants the catalogue product (a promotional id grants its base product). Returns false,
    // granting nothing, for an id the catalogue lacks.
    static bool Consume(const std::string& productId);
    static void Buy(int cash);
    static void MysteryBox();
    static void Health(int value);
    static void DoubleCoin();
    static void SaveAndTurnOffAdverts();
    static void RemoveAds();
};
