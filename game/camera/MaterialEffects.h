// Small material effects, each on its own object's material instance.
//
// MaterialOpacitySin pulses "_TintColor": cyan (any `color` but 0) or orange (0), alpha
// sin(2t + 3.5) + 0.3 (the shader clamps what falls outside [0, 1], so it rests fully off and
// fully on for a moment of each pulse).
// TillTexture scrolls "_MainTex" sideways 0.4 per second; its vertical offset is 0.3 while the
// game runs and 0 while it is stopped.
// ChangeTextureParametrs tiles "_MainTex" by the object's size before the first frame: scale x
// and y over the texture's pixel size, then normalised by v (`tileX`), by u (`tileY`) and by the
// larger (`autoTile`); a zero divisor leaves that step out.
// ChangeTranslateFrom moves a scenery piece, on odd-numbered games, to the local placement of a
// random one of `source`.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

class MaterialOpacitySin : public kv::Component {
    KV_COMPONENT(MaterialOpacitySin)
  public:
    int color = 0;
    void Update() override;
    // Makes the renderer's own material and its tint now, not at the first pulse (the shield's
    // glow first pulses in play).
    void Prepare() { Update(); }
    static kv::Color TintAt(int color, float t);
};

class TillTexture : public kv::Component {
    KV_COMPONENT(TillTexture)
  public:
    void Update() override;
};

class ChangeTextureParametrs : public kv::Component {
    KV_COMPONENT(ChangeTextureParametrs)
  public:
    bool tileX = false;
    bool tileY = false;
    bool autoTile = false;
    void Start() override;
    // The tiling for an object of `size` (local scale x, y) with a texture of `pixels`.
    static kv::Vec2 Tiling(kv::Vec2 size, kv::Vec2 pixels, bool tileX, bool tileY, bool autoTile);
};

class ChangeTranslateFrom : public kv::Component {
    KV_COMPONENT(ChangeTranslateFrom)
  public:
    std::vector<kv::Handle<kv::SceneObject>> source;
    int r = 0;
    void Awake() override;
};
