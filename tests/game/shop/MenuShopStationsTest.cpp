// The shop and abilities screens in the real main menu, reached as a player reaches them: the
// home card's SHOP and ABILITIES buttons, the screens' own BACK and switch buttons, and the keys.
#include "engine/render/TextMesh.h"
#include "game/shop/AbillityPanel.h"
#include "game/shop/PurchaseConfirm.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopMenu.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/MenuKeyNavigation.h"
#include "game/ui/MenuStations.h"

namespace {

namespace St = MenuStations;

class MenuShop : public MenuTest {
  protected:
    SandboxBillingProvider* sandbox = nullptr;
    void SetUp() override {
        // The store first: the menu's confirm sheet becomes its dialog as the menu loads.
        auto p = std::make_unique<SandboxBillingProvider>("en_US");
        sandbox = p.get();
        ShopController::SetBilling(std::move(p));
        MenuTest::SetUp();
        SkipNotifications();
    }
    void TearDown() override {
        MenuTest::TearDown();
        ShopController::Reset();
    }
    ShopMenu* shop() { return ShopMenu::instance(); }
    // An object of the screens, shown or not.
    kv::SceneObject* Screen(const std::string& path) {
        kv::Transform* t = shop() ? shop()->transform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(MenuShop, TheStationButtonsOpenTheScreensAndBackLeavesThem) {
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::None);
    EXPECT_FALSE(Screen("Shop")->activeInHierarchy());

    Tap(Card("Station0/Content/SHOP"));
    EXPECT_EQ(station(), St::Stores);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Shop);
    // The screen stands in front of the interface camera, where a tap reaches its buttons.
    sandbox->Script(SandboxBillingProvider::Answer::Approve);
    Tap(Screen("Shop/Buy_v1_pocket_change"));
    EXPECT_EQ(GameSettings::Cash(), 30000);
    // A tap on the screen's empty part does not press the station card's BACK behind it.
    kv::SceneObject* cardBack = Card("Station4/BackButton");
    ASSERT_NE(cardBack, nullptr);
    kv::Vec3 p = InterfaceCamera()->WorldToScreenPoint(cardBack->transform().position());
    kv::Input::InjectTap({p.x, p.y});
    Tick(2);
    EXPECT_EQ(station(), St::Stores);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Shop);

    GameSettings::abilities()[2].level = 4;
    Tap(Screen("Shop/ToAbilities"));
    EXPECT_EQ(station(), St::Abilities);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Abilities);
    EXPECT_EQ(Screen("Abilities/Ability2/Buy/Label")->GetComponent<kv::TextMesh>()->text(), "MAX");
    EXPECT_EQ(Screen("Abilities/Ability0/Buy/Label")->GetComponent<kv::TextMesh>()->text(), "BUY");
    Tap(Screen("Abilities/Ability0/Buy"));
    EXPECT_EQ(GameSettings::abilities()[0].level, 1);
    EXPECT_LT(GameSettings::Cash(), 30000);

    Tap(Screen("Abilities/Back"));
    EXPECT_EQ(station(), St::Stores);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Shop);
    Tap(Screen("Shop/Back"));
    EXPECT_EQ(station(), St::Home);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::None);
    EXPECT_FALSE(Screen("Shop")->activeInHierarchy());

    Tap(Card("Station0/Content/ABILITIES"));
    EXPECT_EQ(station(), St::Abilities);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Abilities);
    // Any other way off the station closes the screen too.
    menu()->ChangeMenuCamera(St::Settings, false);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::None);
}

TEST_F(MenuShop, KeysGoThroughTheStationsAndEscapeGoesBackOnce) {
    Key(kv::KeyCode::S);
    EXPECT_EQ(station(), St::Stores);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Shop);
    Key(kv::KeyCode::A);
    EXPECT_EQ(station(), St::Abilities);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Abilities);
    Key(kv::KeyCode::Escape);
    EXPECT_EQ(station(), St::Stores) << "one station back, not two";
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Shop);
    Key(kv::KeyCode::Escape);
    EXPECT_EQ(station(), St::Home);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::None);

    // Backspace closes both screens at once, back to where the visit started.
    menu()->ChangeMenuCamera(St::Settings, false);
    Key(kv::KeyCode::A);
    Key(kv::KeyCode::S);
    Key(kv::KeyCode::Backspace);
    EXPECT_EQ(station(), St::Settings);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::None);
}

TEST_F(MenuShop, TheArrowsAndEnterBuyOnTheOpenScreenAndOnItsConfirmSheetOnly) {
    Key(kv::KeyCode::S);
    auto* nav = Find("MainMenu/Interface")->GetComponent<MenuKeyNavigation>();
    ASSERT_NE(nav, nullptr);
    auto focused = [&] { return nav->focused.get() ? nav->focused->gameObject().name : std::string("none"); };
    Key(kv::KeyCode::RightArrow);
    EXPECT_EQ(focused(), "Buy_v1_pocket_change") << "the first button of the shop, not of the card behind";
    Key(kv::KeyCode::Return);
    PurchaseConfirm* confirm = PurchaseConfirm::instance();
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->asking());
    Tick();
    EXPECT_EQ(focused(), "CANCEL") << "the sheet takes the keys while it asks";
    Key(kv::KeyCode::Return);
    EXPECT_FALSE(confirm->asking());
    EXPECT_EQ(GameSettings::Cash(), 0);
    Tick();
    Key(kv::KeyCode::Return);  // the highlight is back on the shop's first product
    ASSERT_TRUE(confirm->asking());
    Tick();
    Key(kv::KeyCode::RightArrow);
    EXPECT_EQ(focused(), "BUY");
    Key(kv::KeyCode::Return);
    EXPECT_EQ(GameSettings::Cash(), 30000);

    // Going back while the store asks is a no: nothing is bought and no sheet is left behind.
    Key(kv::KeyCode::Return);
    ASSERT_TRUE(confirm->asking());
    Key(kv::KeyCode::Escape);
    EXPECT_EQ(station(), St::Home);
    EXPECT_FALSE(confirm->asking());
    EXPECT_FALSE(confirm->sheet->activeSelf());
    EXPECT_EQ(GameSettings::Cash(), 30000);
}

}  // namespace
