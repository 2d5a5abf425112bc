// Browsing, buying and leaving the garage with an owned selection; the next run drives it.
#include "engine/content/SceneLoader.h"
#include "engine/render/Renderer.h"
#include "game/garage/GarageButtons.h"
#include "game/garage/GarageFixture.h"
#include "game/garage/itemsParamters.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/player/PlayerManager.h"

namespace {

using GS = GameSettings;

// From car 0 one step back gives n − 1 and one step forward gives 0 again; two more reach car 2.
// The wrap is checked through the return values, the final position through currentCar and the
// single active car object.
TEST_F(GarageTest, BrowsingWrapsBothWaysAndLeavingFallsBackToAnOwnedCar) {
    const int n = cars->Count();
    ASSERT_EQ(n, CarPrefabsContainer::BuiltInCarCount);
    EXPECT_TRUE(garage->setup_finished);
    EXPECT_EQ(garage->previousLoopCar(), n - 1);
    EXPECT_TRUE(garage->currentCarObject()->activeSelf());
    EXPECT_EQ(garage->nextLoopCar(), 0);
    garage->nextLoopCar();
    garage->nextLoopCar();
    EXPECT_EQ(garage->currentCar, 2);
    for (int i = 0; i < n; ++i) EXPECT_EQ(garage->carObject(i)->activeSelf(), i == 2) << i;
    // Car 2 is not owned: leaving goes back to the stored car and never stores car 2.
    EXPECT_EQ(garage->lastValidCar(), 0);
    // The default of −1 tells a key that holds car 0 from a key that was never written.
    EXPECT_EQ(Store().GetInt("CurrentCar", -1), 0);
}

TEST_F(GarageTest, StatsPanelShowsBars) {
    // A bar is the label, a space and one stroke per point, so 0 points still leave the trailing
    // space.
    EXPECT_EQ(CarStats::Bar("agility", 3), "agility |||");
    EXPECT_EQ(CarStats::Bar("armour", 0), "armour ");
}

// The sum is 30000 − 25000 = 5000. One purchase must change the cash, the ownership key, the
// stored selection and the plates together, and all but the plates are looked at again after a
// relaunch.
TEST_F(GarageTest, BuyingACarChargesGrantsStoresTheSelectionAndUnlocksItsPlates) {
    GS::Cash(30000);
    garage->nextLoopCar();
    garage->nextLoopCar();  // Limo, 25000
    OfferCar();
    ASSERT_TRUE(buy->buyIt());
    EXPECT_EQ(GS::Cash(), 5000);
    EXPECT_TRUE(CarOwned(2));
    EXPECT_EQ(Store().GetInt("CurrentCar", -1), 2);
    EXPECT_TRUE(LicensePlatesManager::Get(4)->acces);
    EXPECT_TRUE(LicensePlatesManager::Get(5)->acces);
    // The car opens plates 4 and 5, and the later of the two becomes the current one.
    EXPECT_EQ(LicensePlatesManager::currentPlate().id, 5);

    // The purchase was a save point: a killed process keeps it.
    RelaunchGarage();
    EXPECT_EQ(GS::Cash(), 5000);
    EXPECT_EQ(garage->currentCar, 2);
    EXPECT_TRUE(cars->parametrsAt(2)->possesion);
}

// A refused purchase must undo the browsing too: the garage stands on car 1 when the offer is made
// and is back on car 0 afterwards.
TEST_F(GarageTest, TooLittleCashChangesNothingAndRevertsWhatIsOnShow) {
    int asked = 0;
    // The hook is static and holds a reference to a local variable, so it must not be called after
    // this test; the fixture's TearDown clears it.
    Buy::NeedMoreCash() = [&] { ++asked; };
    GS::Cash(100);
    GS::Save();
    garage->nextLoopCar();
    OfferCar();
    EXPECT_FALSE(buy->affordable());
    EXPECT_FALSE(buy->buyIt());
    // Asking affordable() does not call the hook, only the failed buyIt() does, hence one call
    // after both.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GS::Cash(), 100);
    EXPECT_FALSE(CarOwned(1));
    EXPECT_EQ(garage->currentCar, 0);
}

TEST_F(GarageTest, APriceEqualToTheCashCanBePaid) {
    kv::SceneObject* faces[3];
    const char* names[3] = {"panel", "tooExpensive", "acceptation"};
    for (int i = 0; i < 3; ++i) faces[i] = engine->CreateObject(names[i]);
    // The three faces have to be set before the offer, because checkAndSet() runs inside it and
    // picks which one to show. At 15000 against 15000 it must be the acceptation, not
    // tooExpensive.
    buy->panel = faces[0];
    buy->tooExpensive = faces[1];
    buy->acceptation = faces[2];
    GS::Cash(15000);
    garage->nextLoopCar();  // Omerta, 15000
    OfferCar();
    EXPECT_TRUE(faces[2]->activeSelf());
    EXPECT_FALSE(faces[1]->activeSelf());
    EXPECT_TRUE(buy->buyIt());
    EXPECT_EQ(GS::Cash(), 0);
    // A completed purchase closes the panel.
    EXPECT_FALSE(faces[0]->activeSelf());
}

// Ownership is kept per car and paint: buying the last paint for car 0 must leave the same index
// on car 1 unowned. The stored key, the saved selection and the paint on show must all agree on
// the new index.
TEST_F(GarageTest, PaintsArePerCarAndAGoldPaintUnlocksTheSwagPlates) {
    GS::Cash(100000);
    const int last = CarpaintsContainers::instance().count(0) - 1;
    EXPECT_EQ(garage->previousLoopCarPaint(), last);  // backwards from paint 0
    Carpaint* gold = CarpaintsContainers::instance().paint(0, last);
    // The plate check further down rests on this: if the last paint stops being a gold one, the
    // test ends here instead of failing there for a misleading reason.
    ASSERT_TRUE(gold->isGold());
    Offer(itemTypes::Carpaint, last, gold->price);
    ASSERT_TRUE(buy->buyIt());
    EXPECT_EQ(Store().GetInt(CarpaintsContainers::Key(0, last), 0), 1);
    EXPECT_EQ(GS::loadCarpaint(0), last);
    EXPECT_TRUE(LicensePlatesManager::Get(13)->acces);
    EXPECT_FALSE(CarpaintsContainers::instance().paint(1, last)->posession);
    EXPECT_EQ(garage->paint()->materialId, last);
}

TEST_F(GarageTest, LeavingThePaintSelectorRevertsToTheNearestOwnedPaintBelowAndStoresIt) {
    // The paint is granted by writing its key directly, then flushed, so that the relaunched
    // garage starts from a store that holds it.
    Store().SetInt(CarpaintsContainers::Key(0, 2), 1);
    Flush();
    RelaunchGarage();
    garage->nextLoopCarPaint();
    garage->nextLoopCarPaint();
    garage->nextLoopCarPaint();
    garage->nextLoopCarPaint();  // paint 4, not owned
    // The search goes down from the paint on show: 4 and 3 are not owned, 2 is. It must not jump
    // straight to paint 0, nor leave 4 in the store.
    EXPECT_EQ(garage->lastValidCarpaint(), 2);
    EXPECT_EQ(GS::loadCarpaint(0), 2);
}

// The cash is far above the price, so only the missing ownership of car 1 can be the reason for
// the refusal.
TEST_F(GarageTest, PartsCannotBeBoughtForACarThePlayerDoesNotOwn) {
    GS::Cash(100000);
    garage->nextLoopCar();
    garage->nextLoopCarPaint();
    Offer(itemTypes::Carpaint, 1, 1500);
    EXPECT_FALSE(buy->buyIt());
    EXPECT_EQ(GS::Cash(), 100000);
    EXPECT_FALSE(CarpaintsContainers::instance().paint(1, 1)->posession);
}

// Follows three kinds of part through one garage. Rims belong to the player and carry over to
// another car; a spoiler's key names the car as well; a neon that cannot be paid for goes back to
// the one worn before.
TEST_F(GarageTest, RimsAreSharedSpoilersAreNotAndAFailedPurchaseRevertsTheNeon) {
    GS::Cash(20000);
    garage->nextLoopRim();
    Offer(itemTypes::Rims, 1, WheelsContainer::instance().at(1)->price);
    ASSERT_TRUE(buy->buyIt());
    EXPECT_EQ(GS::loadRims(0), 1);

    garage->nextRearSpoiler();
    garage->nextRearSpoiler();  // GT Wing
    AttachSpoiler* s = garage->spoiler();
    Offer(itemTypes::RearSpoiler, 2, s->item(itemTypes::RearSpoiler, 2)->price);
    ASSERT_TRUE(buy->buyIt());
    EXPECT_EQ(GS::loadRearSpoiler(0), 2);
    EXPECT_EQ(Store().GetInt(AttachSpoiler::PossesionKey(0, itemTypes::RearSpoiler, 2), 0), 1);
    // The chosen spoiler's object is switched on and the stock one off; two active at once would
    // show as overlapping parts.
    EXPECT_TRUE(s->rearSpoilers[2]->activeSelf());
    EXPECT_FALSE(s->rearSpoilers[0]->activeSelf());

    // Buy the Limo: the rims come along, the spoiler does not.
    GS::Cash(1000000);
    garage->nextLoopCar();
    garage->nextLoopCar();
    OfferCar();
    ASSERT_TRUE(buy->buyIt());
    EXPECT_TRUE(WheelsContainer::instance().at(1)->possesion);
    // The garage now stands on the Limo, so owned() is asked about that car, although index 2 was
    // bought for car 0.
    EXPECT_FALSE(garage->spoiler()->owned(itemTypes::RearSpoiler, 2));

    // Cash(value) sets the balance rather than adding to it, so 10 is all that is left to pay for
    // the neon.
    GS::Cash(10);
    garage->nextLoopNeon();
    garage->nextLoopNeon();
    Offer(itemTypes::Neon, 2, NeonsContainer::instance().at(2)->price);
    EXPECT_FALSE(buy->buyIt());
    EXPECT_EQ(garage->neon()->materialId, 0);
}

// Wheel sets and rear spoilers wrap round, so −1 means the last wheel set, while paint 999 and
// neon −3 both end on 0. The values are written straight to the settings and read back by
// GetSettingsForCar(), with no relaunch.
TEST_F(GarageTest, OutOfRangeStoredIndicesFoldToValidParts) {
    GS::saveRims(0, -1);
    GS::saveRearSpoiler(0, -5);
    GS::saveCarpaint(0, 999);
    GS::saveNeon(0, -3);
    garage->GetSettingsForCar(0);
    EXPECT_EQ(garage->wheels()->wheelSet, WheelsContainer::instance().count() - 1);
    EXPECT_EQ(garage->spoiler()->rearSpoiler, 3);  // -5 mod 4
    EXPECT_EQ(garage->paint()->materialId, 0);
    EXPECT_EQ(garage->neon()->materialId, 0);
}

// On a fresh profile cars 1, 2 and 3 are not owned and appear in paints 6, 7 and 0, although
// nothing was saved for them.
TEST_F(GarageTest, UnownedCarsShowTheirShowroomPaints) {
    garage->nextLoopCar();
    EXPECT_EQ(garage->paint()->materialId, 6);
    garage->nextLoopCar();
    EXPECT_EQ(garage->paint()->materialId, 7);
    garage->nextLoopCar();
    EXPECT_EQ(garage->paint()->materialId, 0);
}

TEST_F(GarageTest, CarRepairsOnlyRunAfterAFinishedRun) {
    // A fresh profile writes both markers and no car key.
    EXPECT_EQ(Store().GetInt("bugR_c", 0), 1);
    EXPECT_EQ(Store().GetInt("bugR_e", 0), 1);
    EXPECT_FALSE(CarOwned(4));

    // Clearing both markers lets the repairs run again at the next start. With car 1 owned and
    // three games played they grant car 4 and leave car 5 alone.
    Store().SetInt("bugR_c", 0);
    Store().SetInt("bugR_e", 0);
    Store().SetInt("CarPossesion1", 1);
    GS::totalGames() = 3;
    GS::Save();
    // A relaunch begins from the last save, so the edits above have to reach the store first or
    // they would be lost.
    Flush();
    RelaunchGarage();
    EXPECT_TRUE(CarOwned(4));
    EXPECT_FALSE(CarOwned(5));
}

TEST_F(GarageTest, GhostLookCoversPaintAndWheelsAndComesOffInTheNextFrame) {
    kv::SceneObject* car = garage->currentCarObject();
    Parametrs* p = car->GetComponent<Parametrs>();
    AttachWheels* w = garage->wheels();
    // Looks the material up at every call, because the renderer's shared material is exchanged
    // while the test runs.
    auto bodyMaterial = [&] {
        return car->transform().Find("Body")->gameObject().GetComponent<kv::MeshRenderer>()->sharedMaterial();
    };
    auto paint = bodyMaterial();
    p->TurnOnWidmo();
    EXPECT_EQ(bodyMaterial(), CarpaintsContainers::instance().widmo);
    EXPECT_EQ(w->wheelAnchors[0]->GetComponent<kv::MeshRenderer>()->sharedMaterial(),
              WheelsContainer::instance().phantomWheel.material);
    garage->nextLoopCarPaint();  // browsing keeps the ghost on
    EXPECT_EQ(bodyMaterial(), CarpaintsContainers::instance().widmo);
    p->TurnOffWidmo();
    // The body is now in the paint browsed to meanwhile, not the one it started with, so the check
    // is only that the ghost material is gone.
    EXPECT_NE(bodyMaterial(), CarpaintsContainers::instance().widmo);
    // The body changes back at once, but the wheels wait for the next frame: the build count goes
    // up by one in that frame and then stays.
    const int builds = w->builds();
    Step(1);
    EXPECT_EQ(w->builds(), builds + 1);
    EXPECT_EQ(w->wheelAnchors[0]->GetComponent<kv::MeshRenderer>()->sharedMaterial(),
              WheelsContainer::instance().at(w->wheelSet)->material);
    Step(3);
    EXPECT_EQ(w->builds(), builds + 1);  // no rebuild without a change
    (void)paint;
}

// Takes the choices out of the garage and into a run: the same store, a new engine and a
// PlayerManager that creates the car. Only the paint is marked as owned here; the rims, spoilers
// and neon are applied from their saved indices.
TEST_F(GarageTest, TheNextRunDrivesEveryStoredChoice) {
    Store().SetInt(CarpaintsContainers::Key(0, 3), 1);
    GS::saveCarpaint(0, 3);
    GS::saveRims(0, 4);
    GS::saveFrontSpoiler(0, 2);
    GS::saveRearSpoiler(0, 1);
    GS::saveNeon(0, 5);
    // The garage's engine goes away here, and garage, cars and buy pointed into it, so they must
    // not be used below.
    engine.reset();
    engine = std::make_unique<kv::Engine>();
    engine->AddModule(std::make_unique<kv::PhysicsModule>());
    InstallGameContent(*engine);
    engine->BeginBuild();
    auto* pm = engine->CreateObject("PlayerManager")->AddComponent<PlayerManager>();
    // Both prefabs are set before EndBuild(), so the manager has them when its first frame creates
    // the car.
    pm->carPrefab = kv::TemplateLibrary::Of(*engine).Get("car_rasty");
    pm->carDummyPrefab = kv::TemplateLibrary::Of(*engine).Get("car_dummy");
    engine->EndBuild();
    Step(2);
    ASSERT_TRUE(pm->player);
    kv::SceneObject* car = pm->player.get();
    EXPECT_EQ(car->GetComponent<CarPaintChange>()->materialId, 3);
    EXPECT_EQ(car->transform().Find("Body")->gameObject().GetComponent<kv::MeshRenderer>()->sharedMaterial(),
              CarpaintsContainers::instance().paint(0, 3)->material);
    AttachWheels* w = car->GetComponent<AttachWheels>();
    EXPECT_EQ(w->wheelSet, 4);
    EXPECT_EQ(w->wheelAnchors[0]->GetComponent<kv::MeshRenderer>()->mesh,
              WheelsContainer::instance().at(4)->mesh);
    AttachSpoiler* s = car->GetComponent<AttachSpoiler>();
    EXPECT_TRUE(s->frontSpoilers[2]->activeSelf());
    EXPECT_TRUE(s->rearSpoilers[1]->activeSelf());
    EXPECT_FALSE(s->rearSpoilers[0]->activeSelf());
    AttachNeon* n = car->GetComponent<AttachNeon>();
    EXPECT_EQ(n->materialId, 5);
    EXPECT_TRUE(n->neon->activeSelf());
    // The fixture's TearDown does not know this singleton, so the test clears it itself, or the
    // next one would find a stale instance.
    PlayerManager::ClearInstance();
}

}  // namespace

namespace {

TEST_F(GarageTest, SelectorButtonsOfferUnownedItemsOnlyOnAnOwnedCar) {
    kv::SceneObject* face = engine->CreateObject("panel");
    buy->panel = face;
    auto* next = engine->CreateObject("NextCar")->AddComponent<CarButtonNext>();
    auto* paint = engine->CreateObject("NextPaint")->AddComponent<CarPaintButtonNext>();
    next->buyPanel = buy;
    paint->buyPanel = buy;
    // Gives the new buttons a frame to start before they are touched.
    Step(1);
    paint->OnTouch();  // paint 1 of the owned first car
    EXPECT_TRUE(face->activeSelf());
    EXPECT_EQ(buy->itemType, itemTypes::Carpaint);
    EXPECT_EQ(buy->materialId, 1);
    next->OnTouch();  // Omerta, not owned: offered
    EXPECT_EQ(buy->itemType, itemTypes::Car);
    EXPECT_EQ(buy->price, cars->parametrsAt(1)->price);
    EXPECT_TRUE(face->activeSelf());
    paint->OnTouch();  // a paint of a car not owned: browsed, not offered
    EXPECT_FALSE(face->activeSelf());
    // Browsing still works on a car that is not owned: car 1 shows paint 6, and one step on gives
    // 7.
    EXPECT_EQ(garage->paint()->materialId, 7);
}

}  // namespace

namespace {

// Follows the balance: 10000 stays after the refusal, the nitro leaves 9500 and the ability 9000,
// where the negative price must not move it.
TEST_F(GarageTest, OtherKindsAreSoldThroughRegisteredGrantsOrRefused) {
    GameSettings::Cash(10000);
    Offer(itemTypes::Nitro, 0, 500);
    EXPECT_FALSE(buy->buyIt());  // nothing sells nitro here yet
    EXPECT_EQ(GameSettings::Cash(), 10000);
    int granted = 0;
    Buy::RegisterGrant(itemTypes::Nitro, [&](const Buy&) { ++granted; });
    // The same offer is bought without being set again: the refusal left it on the panel, and only
    // the registered grant is new.
    EXPECT_TRUE(buy->buyIt());
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(GameSettings::Cash(), 9500);
    // Grants are static and this one refers to a local variable, so it is removed before the test
    // returns.
    Buy::RegisterGrant(itemTypes::Nitro, nullptr);

    Offer(itemTypes::Ability, GameSettings::ShieldDurationAbility, 500);
    EXPECT_TRUE(buy->buyIt());
    EXPECT_EQ(GameSettings::abilities()[GameSettings::ShieldDurationAbility].level, 1);
    Offer(itemTypes::Carpaint, 1, -100);  // a negative price is never paid out
    EXPECT_FALSE(buy->buyIt());
    EXPECT_EQ(GameSettings::Cash(), 9000);
}

}  // namespace
