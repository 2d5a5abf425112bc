// Starts the outside services the game talks to (ads, social, ratings, game services) on the
// providers the settings name, and adds the persistent object whose frame drives them. The
// analytics runtime must have started first (it reads the settings).
#pragma once

class ServicesRuntime {
  public:
    static void Start();
    static void Stop();
    static void Reset();
};
