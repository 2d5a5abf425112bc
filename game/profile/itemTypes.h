// The kinds of things the garage and the shop sell, and the currency signs the shop can show.
// The names of itemTypes appear inside stored keys, so they are part of the saved format.
#pragma once

enum class itemTypes {
    Carpaint = 0,
    Neon = 1,
    FrontSpoiler = 2,
    RearSpoiler = 3,
    Spoiler = 4,
    Rims = 5,
    Car = 6,
    Ability = 7,
    Nitro = 8,
    Health = 9,
    TimeShift = 10,
};

// The value's name as it is written into keys ("FrontSpoiler"); empty for a value out of range.
const char* ToString(itemTypes t);

enum class Currencies { Dolar = 0, Euro = 1 };
