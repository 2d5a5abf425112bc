// How often each power-up was fired since the process started (the headless summary reports it).
#pragma once

struct PowerupUse {
    static int& phantom();
    static int& shield();
    static void Reset();
};
