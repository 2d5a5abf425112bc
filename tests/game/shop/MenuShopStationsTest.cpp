// The shop and abilities screens in the real main menu, reached as a player reaches them: the
// home card's SHOP and ABILITIES buttons, the screens' own BACK and switch buttons, and the keys.
#include "game/shop/AbillityPanel.h"
#include "game/shop/SandboxBillingProvider.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopMenu.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/MenuStations.h"

namespace {

namespace St = MenuStations;

class MenuShop : public MenuTest {
  protected:
    SandboxBillingProvider* sandbox = nullptr;
    void SetUp() override {
        MenuTest::SetUp();
        auto p = std::make_unique<SandboxBillingProvider>("en_US");
        sandbox = p.get();
        ShopController::SetBilling(std::move(p));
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

    Tap(Screen("Shop/ToAbilities"));
    EXPECT_EQ(station(), St::Abilities);
    EXPECT_EQ(shop()->open(), ShopMenu::Station::Abilities);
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
}

}  // namespace
