// A profile on a fresh store, with the level registry back on its process start values.
#pragma once

#include "game/modes/Level.h"
#include "game/modes/LevelsManager.h"
#include "game/profile/ProfileFixture.h"

class LevelsProfileTest : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        LevelsManager::RegisterLevels();
        ResetLevels();
    }
    void TearDown() override {
        ResetLevels();
        ProfileTest::TearDown();
    }
    static void ResetLevels() {
        LevelsManager::last_level() = nullptr;
        LevelsManager::CurrentMode() = LevelMode::Endless();
    }
};
