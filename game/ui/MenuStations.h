// The stations of the main menu, by id (their position in the camera manager's list). The ids are
// the menu's own layout; the achievements station is 11 because the achievements button refreshes
// the progress bar when it sends the camera there.
#pragma once

namespace MenuStations {
enum Id : int {
    Home = 0,
    Levels = 1,     // the endless levels, with their locks
    Missions = 2,   // the career missions
    Garage = 3,     // filled by the garage
    Stores = 4,     // filled by the shop
    Abilities = 5,  // filled by the shop's abilities store
    Settings = 6,
    Notifications = 7,  // the queue of notification screens
    NeedMoreCash = 8,
    MysteryBox = 9,
    BoosterPacks = 10,
    Achievements = 11,  // filled by the achievements screen
    Count = 12
};
// The analytics name of each station ("" sends no enter or exit event).
const char* EventName(int id);
const char* Title(int id);
}  // namespace MenuStations
