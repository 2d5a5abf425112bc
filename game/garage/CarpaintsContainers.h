// The paints of every car, who owns them, and the ghost and glass materials.
//
// Contract:
// - One list of paints per car, in the cars' garage order (list index = the car's menuId). A
//   paint carries a material for each of the four surface groups (body, spoilers, chrome,
//   carbon); a paint whose name contains "Gold" is a gold paint.
// - The catalogue lives for the process and (re)loads ownership from the store whenever the
//   profile has started again, so menu and level scenes see the same paints.
// - Ownership: "CarpaintPossesion<prefabId>index<j>" = 1; paint 0 of every car is always owned.
//   The first load after a finished run also honours the older keys formed with the car's
//   menuId (once, marked by "bugRC_b").
// - buyAndSave marks a paint owned and writes its key; a gold paint also unlocks the SWAG plates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace kv {
class Material;
}

struct Carpaint {
    std::string name = "noname";
    int price = 1000;
    bool posession = false;
    std::shared_ptr<kv::Material> material, carbon, spoilers, chrom;
    bool isGold() const { return name.find("Gold") != std::string::npos; }
};

struct Carpaints {
    std::string name;
    int menuId = 0;
    int prefabId = 0;
    std::vector<Carpaint> _Carpaints;
};

class CarpaintsContainers {
  public:
    static CarpaintsContainers& instance();

    std::vector<Carpaints> _CarpaintsContainers;
    std::shared_ptr<kv::Material> window, widmo;

    // The paint list of the car at menu index i (null outside the catalogue).
    Carpaints* list(int i);
    Carpaint* paint(int i, int j);
    int count(int i);
    void buyAndSave(int i, int j);
    void load();
    void save();
    // Reloads when the profile started again since the last load.
    void Refresh();

    static std::string Key(int prefabId, int j);

  private:
    CarpaintsContainers();
    int loadedAt_ = -1;
};
