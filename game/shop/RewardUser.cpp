#include "game/shop/RewardUser.h"

#include "game/profile/GameSettings.h"
#include "game/profile/Keys.h"

namespace {
std::string Dotted(int v) {
    std::string digits = std::to_string(v < 0 ? -(long long)v : (long long)v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}
}  // namespace

std::string RewardUser::Label(RewardType type, int amount) {
    if (type == RewardType::HP && amount == 1) return "";
    if (type == RewardType::CASH && amount == 0) return "";
    return Dotted(amount);
}

void RewardUser::RewardPlayer() {
    if (amount < 0) return;  // a reward never takes anything
    if (kv::TextMesh* t = text.get()) t->setText(Label(type, amount));
    if (type == RewardType::HP) {
        GameSettings::health(GameSettings::health() + amount);
        // Through the counter's own save, so the next start does not load the old count over it.
        Keys::Save();
    } else {
        GameSettings::AddCash(amount);
    }
    GameSettings::Save();
}
