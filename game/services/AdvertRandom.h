// The advert lottery: whether this moment gets an advert, from three counters kept in the
// profile ("AdRn0" the last draw's result, "AdRn1" a countdown, "AdRn2" the draws so far). The
// first draw of a profile is a yes; a yes is followed by a no; later draws are yes more often as
// draws add up (from 44% to at most 65%).
#pragma once

class AdvertRandom {
  public:
    static constexpr int max = 2;
    static bool value();
};
