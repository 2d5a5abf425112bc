/*
 * Carries the menu's choice of endless level to the buttons and lock overlays through two static
 * listener lists, and sells levels for gold. Components join a list in Awake, keep the token and
 * leave with it in OnDestroy. LevelChoose stores the id before it raises both lists, because an
 * overlay reads the stored id again when it fills in the price. A purchase raises only the lock
 * list.
 */
#include "game/modes/LevelChooser.h"

#include <map>
#include <string>

#include "game/analytics/SWRVE_EventsManager.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/GameSettings.h"
#include "game/services/AdsScript.h"
#include "game/ui/MainMenuControler.h"
#include "game/ui/StarsInMenu.h"

namespace {
template <class Fn>
struct Listeners {
    std::map<int, Fn> fns;
    int next = 1;
    int Add(Fn f) {
        fns[next] = std::move(f);
        return next++;
    }
    // Listeners run in the order they joined. One removed during the raise is skipped by the count
    // check, and one added during it waits for the next raise.
    template <class... A>
    void Raise(A... a) {
        auto copy = fns;  // a listener may leave while the list is raised
        for (auto& [k, f] : copy)
            if (fns.count(k)) f(a...);
    }
};
Listeners<std::function<void(int)>>& Choosers() {
    static Listeners<std::function<void(int)>> l;
    return l;
}
Listeners<std::function<void(int, bool)>>& Lockers() {
    static Listeners<std::function<void(int, bool)>> l;
    return l;
}
}  // namespace

int LevelChooser::Price(int id) {
    switch (id) {
        case 0:
            return 10000;
        case 1:
            return 50000;
        case 2:
            return 100000;
        default:
            return 0;
    }
}

int LevelChooser::StarsNeeded(int id) {
    return id == 1 ? 3 : id == 2 ? 5 : 0;
}

bool LevelChooser::IsUnlocked(int id) {
    if (id <= 0) return true;
    int best = GameSettings::Stars_BestScore();
    // A best of 4 opens level 1 but not level 2, which then needs its key; a higher id with no
    // registered level stays closed.
    if ((id == 2 && best > 4) || (id == 1 && best > 2)) return true;
    Level* l = LevelsManager::Find(Level::LevelType::endless, id);
    return l && l->GetLevel_accesible();
}

void LevelChooser::LevelChoose(int id, bool offerAdvert) {
    if (offerAdvert) AdsScript::OfferAdvert();
    LevelsManager::CurrentMode() = LevelMode::Endless();
    LevelsManager::currentEndlessLevelId(id);
    LockerLevel::Broadcast(id, IsUnlocked(id));
    Choosers().Raise(id);
}

void LevelChooser::Awake() {
    token_ = Choosers().Add([this](int chosen) { OnEvent(chosen); });
    OnEvent(LevelsManager::currentEndlessLevelId());
}

void LevelChooser::OnDestroy() {
    Choosers().fns.erase(token_);
}

void LevelChooser::OnTouch() {
    LevelChoose(id);
}

void LevelChooser::OnEvent(int chosen) {
    // With negativ set the test is reversed: for id 1, choosing 1 hides the frame and choosing 2
    // shows it.
    if (kv::SceneObject* f = frame.get()) f->SetActive((chosen == id) != negativ);
}

void LockerLevel::Broadcast(int id, bool isUnlocked) {
    Lockers().Raise(id, isUnlocked);
}

void LockerLevel::Awake() {
    token_ = Lockers().Add([this](int id, bool open) { OnUpdate(id, open); });
    int current = LevelsManager::currentEndlessLevelId();
    OnUpdate(current, LevelChooser::IsUnlocked(current));
}

void LockerLevel::OnDestroy() {
    Lockers().fns.erase(token_);
}

void LockerLevel::OnUpdate(int id, bool isUnlocked) {
    (void)id;
    // A hidden overlay stays in the listener list until OnDestroy, so a later broadcast can show
    // it again.
    bool show = isUnlocked == unlocked;
    gameObject().SetActive(show);
    if (show) SetUp();
}

void LockerLevel::SetUp() {
    if (unlocked || !unlockForText || !starsToUnlockNeeded) return;
    int id = LevelsManager::currentEndlessLevelId();
    // Leading spaces pad the shorter prices to six characters; the figures must match Price, which
    // is what UnlockLevel charges.
    static const char* prices[] = {" 10000", " 50000", "100000"};
    if (id < 0 || id > 2) return;
    unlockForText->setText(prices[id]);
    starsToUnlockNeeded->TurnOn(LevelChooser::StarsNeeded(id));
}

void UnlockLevel::OnTouch() {
    int id = LevelsManager::currentEndlessLevelId();
    int price = LevelChooser::Price(id);
    std::string name = "endless_level_" + std::to_string(id + 1);
    if (GameSettings::Cash() < price) {
        SWRVE_EventsManager::UiEvent(name + ".clicked");
        if (MainMenuControler* m = MainMenuControler::instance()) m->NeedMoreCash("unlock_" + name);
        return;
    }
    Level* l = LevelsManager::Find(Level::LevelType::endless, id);
    // The lookup comes before any gold is taken, so an unregistered id costs nothing.
    if (!l) return;
    l->SetLevel_accesible(1);
    GameSettings::Cash(GameSettings::Cash() - price);
    GameSettings::saveScore();
    LockerLevel::Broadcast(id, true);
    SWRVE_EventsManager::UiEvent(name + ".unlocked");
}
