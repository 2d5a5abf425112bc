// The name, price and ownership of one buyable car part (a wheel set or a spoiler object).
#pragma once

#include <string>

#include "engine/core/Component.h"

class itemsParamters : public kv::Component {
    KV_COMPONENT(itemsParamters)
  public:
    std::string name = "noname";
    int price = 1000;
    bool possesion = false;
};
