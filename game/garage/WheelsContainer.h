// The wheel sets (shared by every car), their ownership ("WheelsPossesion<i>", set 0 always
// owned) and the ghost wheel. Process-wide; reloads ownership after the profile restarted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace kv {
class Mesh;
class Material;
}  // namespace kv

struct WheelSet {
    std::string name = "noname";
    int price = 1000;
    bool possesion = false;
    std::shared_ptr<kv::Mesh> mesh;
    std::shared_ptr<kv::Material> material;
};

class WheelsContainer {
  public:
    static WheelsContainer& instance();

    std::vector<WheelSet> Wheels;
    WheelSet phantomWheel;

    int count() const { return int(Wheels.size()); }
    WheelSet* at(int i);
    void buyAndSave(int i);
    void load();
    void save();
    void Refresh();

  private:
    WheelsContainer();
    int loadedAt_ = -1;
};
