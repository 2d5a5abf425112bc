// The game keeps some state for the whole process (the level mode, the last level, the score,
// pause locks, singletons, the wall clock). Every test of this binary starts and ends with it
// back at its start values, so a test that stops half way (a failed ASSERT) or forgets to put
// something back cannot change what the tests after it see.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/analytics/AnalyticsClient.h"
#include "game/mobs/ChopperBehavior.h"
#include "game/mobs/ExplotionManager.h"
#include "game/mobs/Missile.h"
#include "game/mobs/MobManager.h"
#include "game/modes/Achievements.h"
#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/LoadLevelAsynchronic.h"
#include "game/modes/SPLASH.h"
#include "game/modes/TimeManager.h"
#include "game/player/ButtonsControl.h"
#include "game/player/PlayerManager.h"
#include "game/profile/DateTime.h"
#include "game/profile/ResourcesManager.h"
#include "game/shop/FillGasButton.h"
#include "game/shop/MorePacks.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopScreens.h"
#include "game/services/ServicesRuntime.h"
#include "game/ui/GuiManager.h"
#include "game/ui/PadMenuFocus.h"

namespace {

void ResetProcessState() {
    LevelsManager::CurrentMode() = LevelMode::Endless();
    LevelsManager::last_level() = nullptr;
    LoadLevelAsynchronic::progress() = 0;
    SPLASH::progress() = 0;
    // Awards held in memory go; what the store holds (nothing, between tests) comes back.
    Achievements::Restart();
    PlayerManager::Score::ClearScore();
    PlayerManager::ClearInstance();
    MobManager::ClearInstance();
    ChopperBehavior::ClearInstance();
    ExplotionManager::ClearInstance();
    Missile::loadedTime = false;
    ButtonsControl::inverseControl = false;
    TimeManager::Pause::_lock = false;
    GuiManager::debugMode = false;
    kv::Input::Reset();
    PadMenuFocus::Reset();
    ResetWallClock();
    ShopController::Reset();
    ShopScreens::Reset();
    MorePacks::ClearFlags();
    FillGasButton::first_free_gas = false;
    AnalyticsRuntime::Reset();
    ServicesRuntime::Reset();
}

class ProcessStateReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetProcessState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProcessState(); }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return true;
}();

}  // namespace
