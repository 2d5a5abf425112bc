/*
 * Turns an item kind into fixed text; a changed string would no longer match keys already saved
 * with it.
 */
#include "game/profile/itemTypes.h"

const char* ToString(itemTypes t) {
    // Without a default label, compilers can warn when a new kind has no case here.
    switch (t) {
        case itemTypes::Carpaint:
            return "Carpaint";
        case itemTypes::Neon:
            return "Neon";
        case itemTypes::FrontSpoiler:
            return "FrontSpoiler";
        case itemTypes::RearSpoiler:
            return "RearSpoiler";
        case itemTypes::Spoiler:
            return "Spoiler";
        case itemTypes::Rims:
            return "Rims";
        case itemTypes::Car:
            return "Car";
        case itemTypes::Ability:
            return "Ability";
        case itemTypes::Nitro:
            return "Nitro";
        case itemTypes::Health:
            return "Health";
        case itemTypes::TimeShift:
            return "TimeShift";
    }
    return "";
}
