// Remembered prompts and rewards. A SingleEvent fires once per player: it is done when the text
// stored under its name equals its id (changing the id makes it fire once more for everyone).
// A SingleEventPerDay is available again more than 23 hours after the local midnight of the day it
// was last consumed, so from 23:00 of that same day.
#pragma once

#include <string>

#include "game/profile/DateTime.h"

class SingleEvent {
  public:
    std::string name;
    std::string id;

    SingleEvent(std::string name, std::string id);
    // False on the first launch (which marks the event done) and once consumed; true otherwise.
    bool firstTime() const;
    void Consume() const;
};

class SingleEventPerDay {
  public:
    std::string name;

    explicit SingleEventPerDay(std::string name);
    // When the event was last consumed; the sentinel when never (or when the stored text is bad).
    DateTime lastTime() const;
    bool Available() const;
    // Stores today's local midnight.
    void Consume() const;

    std::string key() const { return "ltSEPD" + name; }
};
