// The neon glows (shared by every car) and their ownership ("NeonPossesion<i>", neon 0 - no
// glow - always owned). Process-wide; reloads ownership after the profile restarted.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kv {
class Material;
}

struct Neon {
    std::string name = "noname";
    int price = 1000;
    bool posession = false;
    std::shared_ptr<kv::Material> material;
};

class NeonsContainer {
  public:
    static NeonsContainer& instance();

    std::vector<Neon> Neons;

    int count() const { return int(Neons.size()); }
    Neon* at(int i);
    void buyAndSave(int i);
    void load();
    void save();
    void Refresh();

  private:
    NeonsContainer();
    int loadedAt_ = -1;
};
