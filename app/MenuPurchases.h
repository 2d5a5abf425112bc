// What was bought in the main menu, read from the profile as it changes: ability levels and the
// cash packs of the shop, cars and paints of the garage. It watches the game rather than whoever
// pressed the buttons, so a run and its replay report the same purchases.
#pragma once

#include <string>
#include <vector>

namespace kv {
class Engine;
}

class MenuPurchases {
  public:
    // After each frame. Outside the main menu it only forgets what it last saw, so in-run
    // purchases (a tank of fuel, an offer) are not counted.
    void Frame(kv::Engine& engine);

    long long cashSpent() const { return cashSpent_; }
    // "NITRO CAPACITY 2" for an ability level, "nitro", "shield".
    const std::vector<std::string>& shopItems() const { return shopItems_; }
    // "car:<name>", "paint:<car>/<paint>".
    const std::vector<std::string>& garageItems() const { return garageItems_; }

  private:
    struct Seen {
        long long cash = 0;
        std::vector<int> abilityLevels;
        int nitro = 0, shield = 0;
        std::vector<bool> cars;                 // owned, by car index
        std::vector<std::vector<bool>> paints;  // owned, by car and paint
    };
    static Seen Look();

    bool seen_ = false;
    int sceneHandle_ = -1;
    Seen last_;
    long long cashSpent_ = 0;
    std::vector<std::string> shopItems_, garageItems_;
};
