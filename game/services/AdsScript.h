// Advertising. So far only the offer that level starts and scene lookups make exists, and no
// network has an advert ready; the ads subsystem completes the class with its networks.
#pragma once

class AdsScript {
  public:
    // The first network has an interstitial ready to show.
    static bool InterstitialReady();
    // Shows the first network's interstitial when it is ready (and asks for the next one), else
    // the video network's advert when that one is ready.
    static void OfferAdvert();
};
