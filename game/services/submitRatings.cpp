/*
 * Runs the rate window through one shared pointer: the window publishes itself in `Awake`, star
 * buttons reach it there, and the submit touch reads the count they left.
 */
#include "game/services/submitRatings.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/modes/LevelsManager.h"
#include "game/services/ISocialClient.h"
#include "game/ui/GuiManager.h"

submitRatings* submitRatings::Instance = nullptr;

void submitRatings::Awake() {
    Instance = this;
}

void submitRatings::OnDestroy() {
    // Clears the pointer only if it is still this window, so a newer one that has already taken
    // over stays reachable.
    if (Instance == this) Instance = nullptr;
}

void submitRatings::SetStars(int stars) {
    starsGiven = stars;
    for (size_t i = 0; i < starsTextures.size(); ++i)
        if (kv::SceneObject* o = starsTextures[i].get())
            if (kv::Renderer* r = o->GetComponent<kv::Renderer>())
                if (kv::Material* m = r->material())
                    m->setColor(int(i) < stars ? kv::Color{1, 0.85f, 0.1f, 1}
                                               : kv::Color{0.15f, 0.15f, 0.15f, 1});
}

void submitRatings::OnTouch() {
    if (isHideBtn) {
        GuiManager::FastUnPause();
        if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
        return;
    }
    kv::PrefsStore::Instance().SetInt("isRatedGame", 1);
    SocialServices::Client().OpenPage("store.listing_url");
    // 3 stars send the first name, 4 the second; an untouched window counts as 5.
    report.SWRVE_NamedEvent = starsGiven < 4 ? "ui.gameplay.Rated3StarsOrLess" : "SubmittedFeedBack";
    SWRVE_EventsManager::MenuButton(report);
    GuiManager::FastUnPause();
    if (kv::Engine* e = kv::Engine::CurrentOrNull()) e->LoadScene(LevelsManager::MainMenuName);
}

void RecordRatings::OnTouch() {
    if (submitRatings* s = submitRatings::Instance) s->SetStars(StarsGiven);
}
