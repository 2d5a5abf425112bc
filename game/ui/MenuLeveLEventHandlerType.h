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
};
