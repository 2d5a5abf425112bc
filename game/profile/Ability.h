// One purchasable upgrade of the player's car: a list of levels, each with a price and a value,
// and the level reached, kept in the preferences store under name + "abilities".
#pragma once

#include <string>
#include <vector>

class Ability {
  public:
    std::string name;
    std::string info;
    std::string pre_format;
    std::string post_format;
    std::vector<int> price;
    std::vector<int> val;
    int level = 0;

    // Loads the level reached from the store.
    explicit Ability(std::string name);

    void addLevel(int price, int val);
    int count() const { return int(val.size()); }
    int currentVal() const;
    // The price of the next level; 0 at the last level.
    int priceNext() const;
    bool isMax() const { return level >= count() - 1; }
    // Raises the level by one and stores it, unless already at the last one.
    void getNext();
    void save() const;
    void load();

    // "shield duration 5sec": the description and the current value.
    std::string stringA() const;
    // "buy x3 for": the offer of the next level's value; empty at the last level.
    std::string stringB() const;

    std::string key() const { return name + "abilities"; }

  private:
    // Levels stored by a newer or a tampered profile can lie outside the table: read within it.
    int levelIndex() const;
};
