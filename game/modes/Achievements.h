// The game's achievements. Only the award call exists so far and it awards nothing yet; the
// achievements subsystem completes the class with its table and stored state.
#pragma once

class Achievements {
  public:
    // Awards achievement `id` unless it is already earned.
    static void checkAndSet(int id);
};
