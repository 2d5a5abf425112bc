/*
 * Publishes the shop's types to the engine's component registry under text names and ties each
 * named field to a C++ member by a pointer to member, so that scene data can fill it. Enums go in
 * as tables from name to value, ShopItem as a plain struct, and the widgets either as components
 * or as menu buttons. An enum's table comes ahead of the type that follows it and uses it. No shop
 * object is created here; the function just fills the registry, so it belongs before the loading
 * of scenes that use these names.
 */
#include "game/shop/ShopRegistration.h"

#include "engine/core/Registry.h"
#include "game/player/MenuButtonFields.h"
#include "game/shop/AbillityPanel.h"
#include "game/shop/BuyItems.h"
#include "game/shop/CashRewardPanelInMenu.h"
#include "game/shop/EarnListenerChangeStatus.h"
#include "game/shop/FullHealthPackAdd.h"
#include "game/shop/FullNitroAdd.h"
#include "game/shop/GetPack.h"
#include "game/shop/GoToStoreButtonInLevel.h"
#include "game/shop/PackOffer.h"
#include "game/shop/PurchaseConfirm.h"
#include "game/shop/RewardUser.h"
#include "game/shop/ShopButton.h"
#include "game/shop/ShopMenu.h"
#include "game/shop/SpecialOfferVisable.h"
#include "game/shop/StoreList.h"
#include "game/shop/TimeShiftPackAdd.h"
#include "game/shop/buyMB.h"
#include "game/shop/goldPack.h"

using kv::ComponentRegistry;

// The strings are the contract with the scene data, not the C++ identifiers. A member can be
// renamed freely while its string stays; changing a string cuts the link to data saved under the
// old one. Unusual spellings are therefore kept letter for letter.
void RegisterShopComponents() {
    // The dotted name follows the nesting of the enum in ShopItem and keeps it apart from another
    // enum that might also be called Products.
    ComponentRegistry::RegisterEnum<ShopItem::Products>("ShopItem.Products",
                                                        {{"SaveMe", ShopItem::Products::SaveMe},
                                                         {"Gold", ShopItem::Products::Gold},
                                                         {"Secret", ShopItem::Products::Secret},
                                                         {"Double", ShopItem::Products::Double},
                                                         {"HealthPack", ShopItem::Products::HealthPack}});
    // GOOLD is spelled alike in the string and in the enumerator. Data is matched by the string,
    // so correcting that side alone would leave stored values without an entry.
    ComponentRegistry::RegisterEnum<PackTypeForCoins>("PackTypeForCoins",
                                                      {{"BOOST", PackTypeForCoins::BOOST},
                                                       {"GOOLD", PackTypeForCoins::GOOLD},
                                                       {"HEALTH", PackTypeForCoins::HEALTH},
                                                       {"SHIELD", PackTypeForCoins::SHIELD},
                                                       {"BOOSTER_PACKS", PackTypeForCoins::BOOSTER_PACKS},
                                                       {"SMARTEST_DEALS", PackTypeForCoins::SMARTEST_DEALS}});
    ComponentRegistry::RegisterEnum<RewardType>("RewardType",
                                                {{"CASH", RewardType::CASH}, {"HP", RewardType::HP}});
    // A struct rather than a component: ShopButton holds its ShopItem by value, so the item has no
    // scene object of its own and its fields are filled as part of the button.
    ComponentRegistry::RegisterStruct<ShopItem>("ShopItem")
        .Field("product", &ShopItem::product)
        .Field("remoteName", &ShopItem::remoteName)
        .Field("valueText", &ShopItem::valueText)
        .Field("priceText", &ShopItem::priceText)
        .Field("promotionPriceText", &ShopItem::promotionPriceText)
        .Field("promotionTimer", &ShopItem::promotionTimer)
        .Field("title", &ShopItem::title)
        .Field("checkValueTextNull", &ShopItem::checkValueTextNull)
        .Field("checkTimerTextNull", &ShopItem::checkTimerTextNull);
    // Classes built on MenuButton go through RegisterMenuButton instead of
    // ComponentRegistry::Register. The chain after the call names just the fields the class adds
    // itself.
    RegisterMenuButton<ShopButton>("ShopButton")
        .Field("shopItem", &ShopButton::shopItem)
        .Field("PureOffer", &ShopButton::PureOffer);
    RegisterMenuButton<GetPack>("GetPack").Field("type", &GetPack::type);
    ComponentRegistry::Register<RewardUser>("RewardUser")
        .Field("type", &RewardUser::type)
        .Field("text", &RewardUser::text)
        .Field("amount", &RewardUser::amount);
    // price and priceSymbol are separate fields, as are name and the two strings, so each can be
    // set on its own in the scene.
    ComponentRegistry::Register<AbillityPanel>("AbillityPanel")
        .Field("price", &AbillityPanel::price)
        .Field("name", &AbillityPanel::name)
        .Field("stringA", &AbillityPanel::stringA)
        .Field("stringB", &AbillityPanel::stringB)
        .Field("priceSymbol", &AbillityPanel::priceSymbol)
        .Field("starsOn", &AbillityPanel::starsOn)
        .Field("buyLabel", &AbillityPanel::buyLabel)
        .Field("index", &AbillityPanel::index);
    // The leading underscore is part of the registered field name and has to appear in the data
    // too.
    RegisterMenuButton<BuyAbillity>("BuyAbillity").Field("_abillityPanel", &BuyAbillity::_abillityPanel);
    ComponentRegistry::Register<ShopMenu>("ShopMenu")
        .Field("levelStart", &ShopMenu::levelStart)
        .Field("shop", &ShopMenu::shop)
        .Field("abilities", &ShopMenu::abilities)
        .Field("view", &ShopMenu::view)
        .Field("shopStation", &ShopMenu::shopStation)
        .Field("abilitiesStation", &ShopMenu::abilitiesStation);
    // Nested in ShopMenuButton, hence the dotted name, as with ShopItem.Products. It is registered
    // just before the button whose action field is chosen from it.
    ComponentRegistry::RegisterEnum<ShopMenuButton::Action>(
        "ShopMenuButton.Action", {{"Back", ShopMenuButton::Action::Back},
                                  {"Shop", ShopMenuButton::Action::Shop},
                                  {"Abilities", ShopMenuButton::Action::Abilities}});
    RegisterMenuButton<ShopMenuButton>("ShopMenuButton").Field("action", &ShopMenuButton::action);
    // This enum stands at namespace scope, so its name has an underscore where the nested ones
    // have a dot.
    ComponentRegistry::RegisterEnum<GoToStoreButtonInLevel_Type>(
        "GoToStoreButtonInLevel_Type",
        {{"GOLD", GoToStoreButtonInLevel_Type::GOLD}, {"HP", GoToStoreButtonInLevel_Type::HP}});
    RegisterMenuButton<GoToStoreButtonInLevel>("GoToStoreButtonInLevel")
        .Field("type", &GoToStoreButtonInLevel::type)
        .Field("previousMenu", &GoToStoreButtonInLevel::previousMenu);
    // start and distance are left out on purpose of the binding: OnEnable sets start to 0 and
    // Awake works distance out from AimEnd, so values from a scene would be overwritten. A scene
    // that gives no count keeps the default of 5.
    ComponentRegistry::Register<StoreList>("StoreList")
        .Field("ButtonList", &StoreList::ButtonList)
        .Field("AimEnd", &StoreList::AimEnd)
        .Field("PreviousButton", &StoreList::PreviousButton)
        .Field("NextButton", &StoreList::NextButton)
        .Field("count", &StoreList::count);
    // storeList points to the list to be paged, so one list can serve several arrows. Unset fields
    // keep the class defaults: up, one entry per touch.
    RegisterMenuButton<ArrowListStore>("ArrowListStore")
        .Field("up", &ArrowListStore::up)
        .Field("storeList", &ArrowListStore::storeList)
        .Field("step", &ArrowListStore::step);
    // Both fields are handles to text meshes, not numbers. The amounts written into them are
    // worked out in buyMB::Start.
    RegisterMenuButton<buyMB>("buyMB")
        .Field("price", &buyMB::price)
        .Field("promotionPrice", &buyMB::promotionPrice);
    // For an inherited member, the address expression has the type of a pointer into the base
    // class. The cast turns it into a pointer to member of the button itself, so that the
    // registration sees the class it was opened for. The same holds for the two buttons below.
    RegisterMenuButton<FullHealthBuyButton>("FullHealthBuyButton")
        .Field("price", static_cast<int FullHealthBuyButton::*>(&FullHealthBuyButton::price));
    RegisterMenuButton<FullNitroBuyButton>("FullNitroBuyButton")
        .Field("price", static_cast<int FullNitroBuyButton::*>(&FullNitroBuyButton::price));
    RegisterMenuButton<TimeShiftBuyButton>("TimeShiftBuyButton")
        .Field("price", static_cast<int TimeShiftBuyButton::*>(&TimeShiftBuyButton::price));
    // No fields are bound, but the name must still be registered for a scene to be able to refer
    // to the component.
    ComponentRegistry::Register<PurchaseConfirm>("PurchaseConfirm");
    RegisterMenuButton<PurchaseConfirmButton>("PurchaseConfirmButton")
        .Field("buy", &PurchaseConfirmButton::buy);
    // The granters are registered by name alone. TimeShiftPackAdd, for one, has no data of its own
    // and is found through its instance at run time.
    ComponentRegistry::Register<FullHealthPackAdd>("FullHealthPackAdd");
    ComponentRegistry::Register<FullNitroAdd>("FullNitroAdd");
    ComponentRegistry::Register<TimeShiftPackAdd>("TimeShiftPackAdd");
    ComponentRegistry::Register<SpecialOfferVisable>("SpecialOfferVisable");
    // promotionOn is not bound because CheckPromotion decides it from the date. Here price is a
    // plain int, unlike the text handle of the same name in buyMB. A scene that leaves dayA and
    // dayB out keeps NoDay in both.
    ComponentRegistry::Register<goldPack>("goldPack")
        .Field("valueText", &goldPack::valueText)
        .Field("priceText", &goldPack::priceText)
        .Field("timer", &goldPack::timer)
        .Field("bargeValueText", &goldPack::bargeValueText)
        .Field("_value", &goldPack::_value)
        .Field("price", &goldPack::price)
        .Field("isPromotable", &goldPack::isPromotable)
        .Field("KeyPack", &goldPack::KeyPack)
        .Field("promotion", &goldPack::promotion)
        .Field("dayA", &goldPack::dayA)
        .Field("dayB", &goldPack::dayB)
        .Field("dayOffset", &goldPack::dayOffset);
    ComponentRegistry::Register<BuyItems>("BuyItems");
    ComponentRegistry::Register<OnDisableStoreEvent>("OnDisableStoreEvent");
    // These names select the kind of status for the component registered next, so the table and
    // its type field have to stay in step.
    ComponentRegistry::RegisterEnum<EarnListenerChangeStatus_type>(
        "EarnListenerChangeStatus_type", {{"HEALTH", EarnListenerChangeStatus_type::HEALTH},
                                          {"FUEL", EarnListenerChangeStatus_type::FUEL},
                                          {"NITRO", EarnListenerChangeStatus_type::NITRO},
                                          {"SHIELD", EarnListenerChangeStatus_type::SHIELD}});
    ComponentRegistry::Register<EarnListenerChangeStatus>("EarnListenerChangeStatus")
        .Field("type", &EarnListenerChangeStatus::type)
        .Field("back", &EarnListenerChangeStatus::back)
        .Field("watchVideo", &EarnListenerChangeStatus::watchVideo)
        .Field("failure", &EarnListenerChangeStatus::failure);
    // The strings repeat the member names exactly, including onFaiulure and succes. Tidying the
    // text without changing the stored data would leave these fields unfilled.
    ComponentRegistry::Register<CashRewardPanelInMenu>("CashRewardPanelInMenu")
        .Field("toshow", &CashRewardPanelInMenu::toshow)
        .Field("onFaiulure", &CashRewardPanelInMenu::onFaiulure)
        .Field("succes", &CashRewardPanelInMenu::succes);
}
