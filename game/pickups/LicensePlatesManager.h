// The license-plate collection: 25 plates in kinds, granted a whole kind at a time, one of them
// chosen and shown on the car.
//
// Contract:
// - The registry belongs to the process and is built at its first use (from whoever uses it
//   first, the profile included), so no grant made at start-up is lost. It is built again, from
//   the store, whenever the profile has started again (a relaunch in tests).
// - Building it loads ownership ("licenpp<id>" = 1; plates 0 and 1 are owned from the start), the
//   chosen plate ("currlp", default 1; a stored id outside 0..24 reads as 1) and re-grants what
//   the stored profile earned (best stars, fan pages, paid user).
// - A plate newly granted is queued for the announcement and becomes the chosen plate.
// - Events are plain callback lists; subscribers remove themselves with the token they got.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/pickups/LicensePlateEnum.h"

struct LicensePlateEntity {
    int id = 0;
    LicensePlateEnum type = LicensePlateEnum::NONE;
    float column = 0, row = 0;  // texture offset in the 4 x 8 plate atlas
    bool acces = false;
    bool showPlate = true;
    std::string info;
    std::string text;  // what the plate reads
    int starsNeeded = 0;
    bool likeKorvane = false, likePellam = false;
    bool ownedByDefault = false;

    void SetPossesion(bool acces);
};

class LicensePlatesManager {
  public:
    static constexpr int numberOfAvailablePlates = 25;
    static constexpr float MysteryColumn = 0.75f, MysteryRow = -0.875f;

    using PlateHandler = std::function<void(LicensePlateEntity&)>;
    using Handlers = std::vector<std::pair<int, PlateHandler>>;

    static void GetPlatesForType(LicensePlateEnum kind);
    static void GetForStars(int n);
    static int GetForFB();
    static bool GetForShop();
    static LicensePlateEntity* Get(int id);
    static LicensePlateEntity& currentPlate();
    static void currentPlate(LicensePlateEntity& plate);
    static bool HaveThemAll();
    static void HaveThemAll(bool value);
    static void BuyAll();
    static const std::vector<LicensePlateEntity*>& ofKind(LicensePlateEnum kind);

    // The plates granted and not yet announced, oldest first.
    static std::deque<LicensePlateEntity*>& NewLicensePlates();

    static int OnChangePlate(PlateHandler h);
    static int OnChangePossesion(PlateHandler h);
    static int OnNewPlates(std::function<void()> h);
    static void Unsubscribe(int token);
    static void RaiseChangePlate(LicensePlateEntity& plate);
    static void RaiseChangePossesion(LicensePlateEntity& plate);
    static void RaiseNewPlates();

    static std::string Key(int id) { return "licenpp" + std::to_string(id); }
    // Builds the registry again from the store (the profile restarting does this by itself).
    static void Reload();
    // Writes each plate's key (and the current plate's) with what it holds now where the profile
    // has none yet: a plate earned in play then adds no new key.
    static void PrepareKeys();
};
