#include "game/services/AdsScript.h"

bool AdsScript::InterstitialReady() {
    return false;
}

void AdsScript::OfferAdvert() {}
