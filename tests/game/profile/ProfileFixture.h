// A profile on a fresh store in a temp folder, with the wall clock at a chosen local moment.
// Relaunch() is what the next start of the game sees: the database as the last save left it.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/profile/DateTime.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ResourcesManager.h"
#include "prefs/TempDir.h"

class ProfileTest : public ::testing::Test {
  protected:
    kv::test::TempDir dir;

    static kv::PrefsStore& Store() { return kv::PrefsStore::Instance(); }

    void SetUp() override {
        SetNow(DateTime::FromCivil(2026, 3, 14, 8, 0, 0, DateTimeKind::Local), 60);
        ASSERT_TRUE(Store().Open(dir.path()));
        GameSettings::Restart();
        kv::Log::ResetCounters();
    }
    void TearDown() override {
        Store().CloseWithoutSaving();
        ResetWallClock();
        ResourcesManager::ResetToDefaults();
    }

    // The process ends without saving (killed) and the game starts again.
    void Relaunch() {
        Store().CloseWithoutSaving();
        ASSERT_TRUE(Store().Open(dir.path()));
        GameSettings::Restart();
    }
    // Everything written so far reaches the file, as the store's timer would do.
    void Flush() { ASSERT_TRUE(Store().Save()); }

    static void SetNow(DateTime localNow, int offsetMinutes) {
        SetWallClock(FixedWallClock(localNow, offsetMinutes));
    }
};
