// Reports currency grants to the analytics service. The profile calls these with the increase
// of each stock (never negative; nothing is reported for 0), the mystery-box grant with none.
// Nothing is reported with the sending switch off.
#pragma once

class SWRVE_Currencies {
  public:
    static void Gold(int amount);
    static void Health(int amount);
    static void Nitro(int amount);
    static void Shield(int amount);
    static void MysteryBox();
};
