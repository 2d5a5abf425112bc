// The achievements screen of the main menu: the 22 titles with a mark for the earned ones, the
// bar of the share earned and the bar of the speed record. It is a template built in code
// ("AchievementsScreen") with its own interface camera and touch dispatcher, placed far from
// the menu's scenery by the scene part "parts/achievements"; it stays closed until opened.
//
// How the menu opens it: AchievementsScreen::Show() (false when the scene has no screen), or a
// touchable AchievementsScreenButton with `open` = true. Open() recounts the progress first, so
// the bars and marks always show the store's state plus this session's awards. BACK, Escape or
// AchievementsScreen::Hide() closes it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/player/MenuButton.h"
#include "game/util/SingletonBehaviour.h"

namespace kv {
class Engine;
}
class AchievementsProgressBar;

class AchievementsScreen : public SingletonBehaviour<AchievementsScreen> {
    KV_COMPONENT(AchievementsScreen)
  public:
    static constexpr const char* TemplateName = "AchievementsScreen";

    // The screen's content and camera: active exactly while the screen is open.
    kv::Handle<kv::SceneObject> content;
    // One row per achievement, in table order: its `Title` text and its `Mark`.
    std::vector<kv::Handle<kv::SceneObject>> rows;
    std::vector<kv::Handle<AchievementsProgressBar>> bars;

    static bool Show();
    static void Hide();
    static bool IsOpen();

    void Open();
    void Close();
    bool isOpen() const;
    // Rewrites the rows and bars from the achievements' state.
    void Refresh();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

// Opens (open = true) or closes the achievements screen when touched.
class AchievementsScreenButton : public MenuButton {
    KV_COMPONENT(AchievementsScreenButton)
  public:
    bool open = true;
    void OnTouch() override;
};

// Adds the screen's template builder to the engine's template library.
void BuildAchievementsScreenTemplate(kv::Engine& engine);
