/*
 * Turns a completed purchase into changes of the player's profile. Consume resolves the product id
 * to a catalogue id and performs that entry's grants within one save batch. The single grants
 * change their own values and mostly end in SaveAndTurnOffAdverts, which marks the player as
 * paying and writes the profile. MysteryBox builds on Buy for its cash part.
 */
#include "game/shop/OnConsumeMethods.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/analytics/SWRVE_EventsManager.h"
#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopDictionaries.h"
#include "game/ui/_Menu_LeveL_EventDispatcher.h"

bool OnConsumeMethods::Consume(const std::string& productId) {
    // Raised before the id is looked up, so it also fires for a purchase that turns out to grant
    // nothing.
    ShopController::RaiseAnyPurchase();
    std::string id = ShopDictionaries::CatalogueId(productId);
    if (id.empty()) {
        kv::Log::Warning("Shop", "purchase of unknown product '" + productId + "' grants nothing");
        return false;
    }
    // Opened after the unknown-id return, so the early exit leaves no batch open. Any new return
    // between here and EndSaveBatch must close it.
    GameSettings::BeginSaveBatch();
    ShopDictionaries::shopDictionary_ForCurrentVersion().at(id).Perform();
    // The adverts' removal is granted here by id, in addition to whatever the catalogue entry
    // performs, and inside the same batch.
    if (id == "remove_ads") RemoveAds();
    GameSettings::EndSaveBatch();
    return true;
}

void OnConsumeMethods::Buy(int cash) {
    GameSettings::AddCash(cash);
    GameSettings::IsPaidUser(true);
    SaveAndTurnOffAdverts();
    _Menu_LeveL_EventDispatcher::UpdateTotal_Score();
}

void OnConsumeMethods::SaveAndTurnOffAdverts() {
    GameSettings::IsPaidUser(true);
    GameSettings::saveMyster();
    GameSettings::Save();
}

void OnConsumeMethods::RemoveAds() {
    // Set before the save below, so the removal mark is in place when the profile is written.
    kv::PrefsStore::Instance().SetInt(GameSettings::AdsRemovedKey, 1);
    SaveAndTurnOffAdverts();
}

void OnConsumeMethods::MysteryBox() {
    GameSettings::phantom() = 1;
    GameSettings::likeASir() = 1;
    GameSettings::tooth() = 1;
    // Both go on; the garage's secret-items panel keeps one of them when it opens.
    GameSettings::likeASirON() = 1;
    GameSettings::toothON() = 1;
    GameSettings::saveMyster();
    SaveAndTurnOffAdverts();
    // Adds 100000 cash on top of the unlocks and refreshes the shown total; the paying mark and
    // the save run a second time through it.
    Buy(100000);
    SWRVE_EventsManager::BuyMysteryBox();
}

void OnConsumeMethods::Health(int value) {
    Keys::Buy(value);
}

void OnConsumeMethods::DoubleCoin() {
    GameSettings::doublePack() = 1;
    SaveAndTurnOffAdverts();
}
