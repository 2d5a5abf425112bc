// The in-run star display: six stars that light up as the car reaches its speed milestones, and
// a line showing the current gold multiplier of chests.
//
// Each star object's material shows the left (unlit) or the right (lit) half of a two-state
// texture. A newly lit star pops to ten times its resting size and shrinks to 1.3 times it over
// one second (the Resize routine). If the display is disabled in the middle of that, enabling it
// again lights that star once more. The run state calls SetUp() at run start and TurnOnStar(k)
// at each star milestone.
//
// BuildStarsDisplayTemplate() makes the display object ("StarsDisplay") with its stars, texture
// and text, so every level scene places the same one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/util/SingletonBehaviour.h"

namespace kv {
class Engine;
}

class StarsHardness : public SingletonBehaviour<StarsHardness> {
    KV_COMPONENT(StarsHardness)
  public:
    static constexpr int StarCount = 6;
    static constexpr float RestingScale = 0.1176835f;

    std::vector<kv::Handle<kv::SceneObject>> stars;
    kv::Handle<kv::SceneObject> text;
    std::string prefix = "gold multiplier: x";
    kv::Vec3 orgianScale{RestingScale};
    int lastStar = 0;
    bool resizeWosStopped = false;

    // When set, the display moves into the level's interface at creation and keeps its place on
    // screen there (anchor and offset as the interface's screen anchors take them).
    bool attachToInterface = false;
    kv::Vec2 interfaceAnchor{0, 1};
    kv::Vec2 interfaceOffset{-2.4f, -0.7f};

    void SetUp();
    void TurnOnStar(int k);

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The text the multiplier line shows now.
    std::string MultiplierText() const;

  private:
    kv::Routine Resize(int k);
    void ShowMultiplier();
    void SetStarTexture(int k, const kv::Vec2& offset);
    void AttachToInterface();

    std::string line_;  // the multiplier line, written in place
};

// Registers the "StarsDisplay" template builder with the engine's template library.
void BuildStarsDisplayTemplate(kv::Engine& engine);
