// The keys counter: a second view of the player's health packs, used to pay for continuing a
// wrecked run. Reading or setting the count reads or sets the profile's health packs (with all of
// that setter's effects). At its first use in a process, and again after the profile restarts,
// it loads its own stored copy of the count over the profile's. Saving writes the count under both
// of its keys.
#pragma once

class Keys {
  public:
    Keys() = delete;

    static int keysCount();
    static void keysCount(int value);

    static int Count() { return keysCount(); }
    static void Load();
    static void Save();
    // Packs needed to continue: 1 after the first wreck of the run, 2 after the second, 3 after more.
    static int Needed();
    // Pays for a continue and respawns the car; -1 (and nothing changes) with too few packs.
    static int Use();
    // Adds bought packs, marks the player as paying and saves the profile. Returns 1.
    static int Buy(int count);
};
