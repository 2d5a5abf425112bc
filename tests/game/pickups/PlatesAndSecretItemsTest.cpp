// The plate collection's grant rules and choice, and the secret-items panel's paging.
#include "game/pickups/LicensePlatesManager.h"
#include "game/pickups/SecretItem.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileFixture.h"

namespace {

using GS = GameSettings;
using LP = LicensePlatesManager;

// Walks the table in id order, so the result is sorted and can be compared with a plain list.
std::vector<int> Owned() {
    std::vector<int> ids;
    for (int i = 0; i < LP::numberOfAvailablePlates; ++i)
        if (LP::Get(i)->acces) ids.push_back(i);
    return ids;
}

class PlatesTest : public ProfileTest {};

TEST_F(PlatesTest, FreshProfileOwnsTheFirstTwoAndShowsRocky) {
    EXPECT_EQ(Owned(), (std::vector<int>{0, 1}));
    EXPECT_EQ(LP::currentPlate().id, 1);
    EXPECT_EQ(LP::currentPlate().type, LicensePlateEnum::ROCKY);
    EXPECT_FALSE(LP::Get(0)->showPlate);
    EXPECT_FLOAT_EQ(LP::Get(24)->row, -0.75f);
    // Giving up a plate that is always owned must leave its stored flag at 1.
    LP::Get(0)->SetPossesion(false);
    EXPECT_EQ(Store().GetInt(LP::Key(0), 0), 1);  // no plate is always owned
}

TEST_F(PlatesTest, EachGoalGrantsItsKind) {
    // The plates listed are those gained on top of 0 and 1, in ascending order; the last one is
    // expected to become the current plate.
    struct Case {
        const char* goal;
        std::function<void()> reach;
        std::vector<int> plates;
    };
    const std::vector<Case> cases = {
        {"own page liked", [] { GS::korvane_fanpage_liked(1); }, {10}},
        {"sibling page liked", [] { GS::pellam_fanpage_liked(1); }, {11}},
        {"plane defeated", [] { GS::planeDefeatNumber(1); }, {12}},
        {"paid user", [] { GS::IsPaidUser(true); }, {20, 21, 22, 23, 24}},
        {"a gold paint", [] { LP::GetPlatesForType(LicensePlateEnum::SWAG); }, {13}},
        {"a Limo", [] { LP::GetPlatesForType(LicensePlateEnum::LIMO); }, {4, 5}},
        {"two stars", [] { GS::Stars_BestScore(2); }, {14, 15}},
    };
    for (const Case& c : cases) {
        // Both steps are needed: the store is wiped, then the relaunch rebuilds the registry from
        // it. Otherwise plates from earlier goals would pile up.
        Store().DeleteAll();
        Relaunch();
        c.reach();
        // For two stars the full list is 0, 1, 14, 15 and the chosen plate is 15.
        std::vector<int> want{0, 1};
        want.insert(want.end(), c.plates.begin(), c.plates.end());
        EXPECT_EQ(Owned(), want) << c.goal;
        EXPECT_EQ(LP::currentPlate().id, c.plates.back()) << c.goal;
        for (int id : c.plates) EXPECT_EQ(Store().GetInt(LP::Key(id), 0), 1) << c.goal;
    }
    // Neither call is followed by a check; they just have to return without failing.
    LP::GetForStars(7);  // out of range: nothing
    LP::GetPlatesForType(LicensePlateEnum::NONE);
}

TEST_F(PlatesTest, FourStarsQueueFourPlatesInOrderAndTheLastIsChosen) {
    // The queue of new plates is static, so anything left by an earlier grant is dropped first.
    LP::NewLicensePlates().clear();
    int chosen = 0;
    // The callback refers to a local counter, so it has to be unsubscribed before the test ends.
    int token = LP::OnChangePlate([&](LicensePlateEntity&) { ++chosen; });
    GS::Stars_BestScore(4);
    LP::Unsubscribe(token);
    std::vector<int> queued;
    for (auto* p : LP::NewLicensePlates()) queued.push_back(p->id);
    EXPECT_EQ(queued, (std::vector<int>{14, 15, 16, 17}));
    // Star n grants plate 13 + n, and every grant also selects its plate, so four changes are
    // reported and the last one, 17, stays.
    EXPECT_EQ(chosen, 4);
    EXPECT_EQ(LP::currentPlate().id, 17);
    // A grant of what is already owned announces nothing.
    GS::Stars_BestScore(5);
    // Five entries and not nine: the first four stars were already rewarded, so only the fifth
    // adds to the queue.
    EXPECT_EQ(LP::NewLicensePlates().size(), 5u);
}

TEST_F(PlatesTest, GrantsFromTheStoredProfileAreMadeWhenTheRegistryIsBuilt) {
    // The raw keys are written directly, so no setter runs and the grants can come only from the
    // rebuild. Three stars give 14 to 16 and the liked page gives 10.
    Store().SetInt("ledstarall", 3);
    Store().SetInt("postedus1", 1);
    Flush();
    Relaunch();
    EXPECT_EQ(Owned(), (std::vector<int>{0, 1, 10, 14, 15, 16}));
}

TEST_F(PlatesTest, AStoredPlateOutsideTheTableReadsAsPlateOne) {
    // One value below the table, the first one past its end (ids run from 0 to 24) and one far
    // outside.
    for (int stored : {-1, 25, 1000}) {
        Store().SetInt("currlp", stored);
        Flush();
        Relaunch();
        EXPECT_EQ(LP::currentPlate().id, 1) << stored;
    }
    // Zero is a real plate and must not be mistaken for a missing value, which would read as 1.
    Store().SetInt("currlp", 0);
    Flush();
    Relaunch();
    EXPECT_EQ(LP::currentPlate().id, 0);
}

class SecretItemsTest : public ProfileTest {
  protected:
    // Ownership and the switches set below are separate values. The argument order is also the
    // page order: ids 0, 1 and 2.
    void Own(int likeASir, int tooth, int phantom) {
        GS::likeASir() = likeASir;
        GS::tooth() = tooth;
        GS::phantom() = phantom;
    }
    void SwitchedOn(int likeASir, int tooth, int phantom) {
        GS::likeASirON() = likeASir;
        GS::toothON() = tooth;
        GS::phantomON() = phantom;
    }
    std::array<int, 3> On() const { return {GS::likeASirON(), GS::toothON(), GS::phantomON()}; }
};

TEST_F(SecretItemsTest, PanelOpensOnTheItemSwitchedOn) {
    // An item that is on decides the page. If nothing is on, these rows open on the number of
    // items owned: one gives 1, two give 2, and all three give 3, which lies past the last item
    // and is the empty page.
    struct Case {
        std::array<int, 3> owned, on;
        int id;
    } cases[] = {
        {{0, 1, 0}, {0, 1, 0}, 1}, {{1, 1, 1}, {0, 0, 1}, 2}, {{0, 0, 0}, {0, 0, 0}, 0},
        {{1, 0, 0}, {0, 0, 0}, 1}, {{1, 1, 0}, {0, 0, 0}, 2}, {{1, 1, 1}, {0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        Own(c.owned[0], c.owned[1], c.owned[2]);
        SwitchedOn(c.on[0], c.on[1], c.on[2]);
        SecretItemList::Init();
        EXPECT_EQ(SecretItemList::id(), c.id);
    }
}

TEST_F(SecretItemsTest, PagingSwitchesOwnedItemsOnOneAtATimeAndKeepsThemOnOverUnownedOnes) {
    Own(1, 1, 0);
    SwitchedOn(1, 0, 0);
    SecretItemList::Init();
    EXPECT_EQ(SecretItemList::id(), 0);
    // Next moves the page and Set applies it. Switching the tooth on must also switch the first
    // item off.
    SecretItemList::Next();
    SecretItemList::Set();
    EXPECT_EQ(On(), (std::array<int, 3>{0, 1, 0}));
    SecretItemList::Next();  // the phantom is not owned: what is on stays on
    SecretItemList::Set();
    EXPECT_EQ(SecretItemList::id(), 2);
    EXPECT_EQ(On(), (std::array<int, 3>{0, 1, 0}));
    // Paging wraps round both ends: from 2 on to 0, and from 0 back to 2.
    SecretItemList::Next();
    EXPECT_EQ(SecretItemList::id(), 0);
    SecretItemList::Previous();
    EXPECT_EQ(SecretItemList::id(), 2);

    // Saved: the next start finds the tooth switched on.
    Relaunch();
    EXPECT_EQ(GS::toothON(), 1);
}

TEST_F(SecretItemsTest, TheEmptyPageSwitchesNothingAndPagingLeavesIt) {
    Own(1, 1, 1);
    SwitchedOn(0, 0, 0);
    SecretItemList::Init();
    ASSERT_EQ(SecretItemList::id(), 3);
    SecretItemList::Set();
    EXPECT_EQ(On(), (std::array<int, 3>{0, 0, 0}));
    // Leaving the empty page skips item 0: 3 + 1 wrapped over three items is 1. Going back from it
    // gives 2.
    SecretItemList::Next();
    EXPECT_EQ(SecretItemList::id(), 1);
    SecretItemList::Set();
    EXPECT_EQ(On(), (std::array<int, 3>{0, 1, 0}));
    // The page is returned by reference, so the test can put it back on the empty one.
    SecretItemList::id() = 3;
    SecretItemList::Previous();
    EXPECT_EQ(SecretItemList::id(), 2);
}

TEST_F(SecretItemsTest, TouchingALockedItemOpensTheMysteryBox) {
    int opened = 0;
    // A static hook that refers to a local counter, so it is cleared again before the counter goes
    // out of scope.
    SecretItem::OpenMysteryBox() = [&] { ++opened; };
    Own(0, 0, 0);
    SecretItem item;
    // Type 2 is the phantom, whose switch must stay off because the item is not owned.
    item.type = 2;
    item.OnTouch();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(GS::phantomON(), 0);
    SecretItem::OpenMysteryBox() = nullptr;
}

}  // namespace

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/TextMesh.h"
#include "game/pickups/NewLicensePlatesArray.h"

namespace {

TEST_F(PlatesTest, NewPlatesAreAnnouncedInOrderAndTheLastStaysUp) {
    LP::NewLicensePlates().clear();
    // Queues plates 4 and 5 before the display exists, so it must pick up what is already waiting.
    LP::GetPlatesForType(LicensePlateEnum::LIMO);
    auto engine = std::make_unique<kv::Engine>();
    // Everything is made inside one build, so the plate object is assigned before the display
    // first runs.
    engine->BeginBuild();
    kv::SceneObject* pic = engine->CreateObject("Plate");
    // The display is given the plate object alone and has to find this text beneath it.
    auto* text = engine->CreateObject("Text", &pic->transform())->AddComponent<kv::TextMesh>();
    auto* show = engine->CreateObject("Announcement")->AddComponent<NewLicensePlatesArray>();
    show->NewLicensePlate = pic;
    engine->EndBuild();
    engine->Tick(1.f / 60);
    EXPECT_EQ(text->text(), "LIMO 1");
    EXPECT_TRUE(show->InCorutine);
    // After four more seconds the first plate's turn is over, the second is up and the queue is
    // empty.
    for (int i = 0; i < 60 * 4; ++i) engine->Tick(1.f / 60);
    EXPECT_EQ(text->text(), "LIMO 2");
    EXPECT_TRUE(LP::NewLicensePlates().empty());
    // Three further seconds end the routine, yet the last plate remains on show.
    for (int i = 0; i < 60 * 3; ++i) engine->Tick(1.f / 60);
    EXPECT_FALSE(show->InCorutine);
    EXPECT_EQ(show->shown()->id, 5);
    // A plate granted later is announced while the display stays enabled.
    LP::GetPlatesForType(LicensePlateEnum::OMERTA);
    // The routine had ended by now, so the display must notice the new entry and start again by
    // itself.
    for (int i = 0; i < 60 * 3; ++i) engine->Tick(1.f / 60);
    EXPECT_EQ(text->text(), "OMERTA");
}

}  // namespace
