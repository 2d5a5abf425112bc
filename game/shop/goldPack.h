// The older pack widget of the stores: a cash (or health-pack) amount with its price and, on its
// promotion days, the special-offer marker and the time left of the day. buy() is the pack's
// grant: it belongs after a completed payment, never on a bare touch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TextMesh.h"
#include "game/profile/DateTime.h"

class goldPack : public kv::Component {
    KV_COMPONENT(goldPack)
  public:
    static constexpr int NoDay = 571;  // `dayB` unset
    static constexpr int KeyPackAmount = 25;

    kv::Handle<kv::TextMesh> valueText, priceText, timer, bargeValueText;
    int _value = 0, price = 0;
    bool promotionOn = false, isPromotable = false, KeyPack = false;
    kv::Handle<kv::SceneObject> promotion;
    int dayA = NoDay, dayB = NoDay, dayOffset = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void buy();

    // Whether the promotion runs on the given day of the year (1-366). A period below 1 runs on
    // no day (and is logged once by the widget).
    static bool PromotionDay(int dayOfYear, int dayA, int dayB, int dayOffset);

  private:
    void CheckPromotion(const DateTime& now);
};
