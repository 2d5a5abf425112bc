// Reports currency grants to the analytics service. The profile calls these with the increase
// of each stock (never negative); the analytics subsystem completes them, they report nothing yet.
#pragma once

class SWRVE_Currencies {
  public:
    static void Gold(int amount);
    static void Health(int amount);
    static void Nitro(int amount);
    static void Shield(int amount);
};
