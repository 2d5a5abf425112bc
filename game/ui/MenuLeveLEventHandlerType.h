// Ids of the interface events: what changed (or what is to be shown), passed to every handler of
// the dispatcher's channel it is raised on.
#pragma once

enum class MenuLeveLEventHandlerType : int {
    CAMERA_CHANGE = 0,
    HEALTH = 1,
    GOLD = 2,
    BOOST = 3,
    GAS = 4,
    SAVE_ME = 5,
    SCORE = 6,
    TOTAL_SCORE = 7,
    SHIELD = 8,
    FILL_GAS = 9,
    ON_CASH_EARNED = 10,
    ON_CASH_EARNED_FAILURE = 11,
    // The run's own events, raised on the show channel: the interface opens its windows for them
    // and the spawner clears the road, so the run state never calls the interface directly.
    END_GAME_MENU = 12,
    END_GAME_MENU_AT_CAREER = 13,
    SUCCESSFUL_LEVEL_AT_CAREER = 14,
    GAS_OUT_FIRST_TIME = 15,
    GAS_OUT = 16,
    PAUSE_MENU = 17,
    CONTINUE_GAMEPLAY = 18,
    RATE_ME = 19,
    REMOVE_ALL_MOBS = 20,
    // The car is wrecked (traffic stops coming) / back on the road (traffic comes again).
    GENERATION_OFF = 21,
    GENERATION_ON = 22,
};
