// The paged store list and the stores' openers.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"
#include "game/shop/MorePacks.h"
#include "game/shop/StoreList.h"
#include "game/shop/buyMB.h"

namespace {

// Five buttons are visible from a movable first one. With seven buttons that first index runs from
// 0 to 2, and each arrow is shown only while there is a step left in its direction.
TEST(StoreList, PagesSevenButtonsFiveAtATime) {
    kv::Engine engine;
    kv::SceneObject* root = engine.CreateObject("List");
    auto* list = root->AddComponent<StoreList>();
    for (int i = 0; i < 7; ++i)
        list->ButtonList.push_back(engine.CreateObject("B" + std::to_string(i), &root->transform()));
    list->PreviousButton = engine.CreateObject("Prev");
    list->NextButton = engine.CreateObject("Next");
    list->distance = {0, -1, 0};
    auto shown = [&] {
        std::string s;
        for (int i = 0; i < 7; ++i)
            if (list->ButtonList[size_t(i)]->activeSelf()) s += std::to_string(i);
        return s + (list->PreviousButton->activeSelf() ? " prev" : "") +
               (list->NextButton->activeSelf() ? " next" : "");
    };
    // The buttons were added after the component, so the first layout has to be asked for.
    list->UpdateList();
    EXPECT_EQ(shown(), "01234 next");
    list->Next();
    EXPECT_EQ(shown(), "12345 prev next");
    // Positions count from the first visible button: with the page starting at 1, button 3 sits in
    // slot 2, and 2 times -1 gives -2.
    EXPECT_FLOAT_EQ(list->ButtonList[3]->transform().localPosition().y, -2);
    list->Next();
    EXPECT_EQ(shown(), "23456 prev");
    // Already at the last page, so this step changes nothing. Likewise only two of the three
    // Previous calls below have anywhere to go.
    list->Next();
    EXPECT_EQ(shown(), "23456 prev");
    list->Previous();
    list->Previous();
    list->Previous();
    EXPECT_EQ(shown(), "01234 next");
}

class StoreOpeners : public ProfileTest {};

TEST_F(StoreOpeners, OneStoreFlagAtATimeAndTheMysteryBoxPriceOfItsTier) {
    MorePacks::ShowSmartestDeals(nullptr);
    // Opened straight after the deals without clearing, so this call itself must drop the earlier
    // flag.
    MorePacks::ShowMoreHealth(nullptr);
    EXPECT_TRUE(MorePacks::ShopHealthOn);
    EXPECT_FALSE(MorePacks::MoreSmartestDealsOn || MorePacks::ShopGoldOn || MorePacks::MoreBoosterPacksOn);
    MorePacks::ClearFlags();
    EXPECT_FALSE(MorePacks::ShopHealthOn);

    // The currency is shared state reached by reference, so it is saved here and put back at the
    // end for the tests that follow.
    Currencies was = GameSettings::currency();
    GameSettings::currency() = Currencies::Dolar;
    // The argument is in hundredths, so 999 reads as 9.99. Changing the currency only changes the
    // sign and its side, and the amount is not converted.
    EXPECT_EQ(buyMB::PriceText(999), "$9.99");
    EXPECT_EQ(buyMB::PriceText(1199), "$11.99");
    GameSettings::currency() = Currencies::Euro;
    EXPECT_EQ(buyMB::PriceText(999), "9.99\xE2\x82\xAC");
    GameSettings::currency() = was;
}

}  // namespace
