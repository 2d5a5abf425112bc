/*
 * Looks up a menu station's analytics event and screen title from one constant table indexed by
 * station id.
 */
#include "game/ui/MenuStations.h"

namespace MenuStations {
namespace {
struct Row {
    const char* event;
    const char* title;
};
// The rows stand in Id order, so a new station needs its row at the same position; row 7 is blank.
constexpr Row kRows[Count] = {
    {"main_menu", "KORVANE"},
    {"levels", "ENDLESS ROADS"},
    {"missions", "CAREER"},
    {"garage", "GARAGE"},
    {"store", "SHOP"},
    {"abilities", "ABILITIES"},
    {"settings", "SETTINGS"},
    {"", ""},
    {"need_more_cash", "NOT ENOUGH GOLD"},
    {"mystery_box", "MYSTERY BOX"},
    {"booster_packs", "BOOSTER PACKS"},
    {"achievements", "ACHIEVEMENTS"},
};
}  // namespace

const char* EventName(int id) {
    return id >= 0 && id < Count ? kRows[id].event : "";
}
const char* Title(int id) {
    return id >= 0 && id < Count ? kRows[id].title : "";
}
}  // namespace MenuStations
