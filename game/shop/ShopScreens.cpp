/*
 * Passes shop requests on to callbacks plugged in from outside, with one function-local State
 * holding both the callbacks and the last requests.
 */
#include "game/shop/ShopScreens.h"

namespace {
struct State {
    std::function<void(const std::string&)> needMoreCash;
    std::function<void(ShopScreens::StoreType)> openStore;
    std::string lastNeed;
    int lastStore = -1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void ShopScreens::NeedMoreCash(const std::string& action) {
    // Recorded before the callback runs, so a callback that asks for the last request gets this
    // one.
    S().lastNeed = action;
    if (S().needMoreCash) S().needMoreCash(action);
}

void ShopScreens::OpenStore(StoreType type) {
    S().lastStore = int(type);
    if (S().openStore) S().openStore(type);
}

void ShopScreens::SetNeedMoreCash(std::function<void(const std::string&)> f) {
    S().needMoreCash = std::move(f);
}

void ShopScreens::SetOpenStore(std::function<void(StoreType)> f) {
    S().openStore = std::move(f);
}

const std::string& ShopScreens::LastNeedMoreCash() {
    return S().lastNeed;
}

int ShopScreens::LastStore() {
    return S().lastStore;
}

void ShopScreens::Reset() {
    // Drops the callbacks along with the remembered requests; screens have to be plugged in again
    // afterwards.
    S() = State{};
}
