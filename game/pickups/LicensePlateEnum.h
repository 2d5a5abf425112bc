// The kinds of license plates; the plates of a kind are granted together.
#pragma once

enum class LicensePlateEnum {
    NONE = 0,
    ROCKY = 1,
    MARIAN = 2,
    OMERTA = 3,
    LIMO = 4,
    RHINOCER = 5,
    RASTY = 6,
    EXTERMO = 7,
    ASTON_MARCIN = 8,
    KORVANE_LIKE = 9,
    PELLAM_LIKE = 10,
    DEFEAT_AIR_PLANE = 11,
    SWAG = 12,
    ONE_STAR = 13,
    TWO_STAR = 14,
    THREE_STAR = 15,
    FORTH_STAR = 16,
    FIVE_STAR = 17,
    SIX_STAR = 18,
    SHOP = 19,
};
