/*
 * Keeps one process-wide achievement table, fills it from the preferences store on first use and
 * queues awards until they are saved. Callers reach the table through ListOfAchievements(), which
 * loads it on demand, so no set-up call is needed. An award flips a flag in memory and queues the
 * row index; SaveNewAchievements() later writes just the queued rows. The counts and the share are
 * cached and change only in ReLoadProgress(), so code that shows them must call it after awards.
 */
#include "game/modes/Achievements.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace {

// A table with fewer rows than Count would still compile and leave null pointers here, which
// EnsureLoaded() would pass to std::string, so Count and the rows must change together.
struct Row {
    const char* code;
    const char* title;
};

// The stored titles are key stems: their spelling is part of every profile already written.
constexpr Row kTable[Achievements::Count] = {
    {"HDS0", "HARD"},
    {"HDS1", "STILL WARMING UP"},
    {"HDS2", "LITTLE HARDER"},
    {"HDS3", "HARDER"},
    {"HDS4", "HARDEST"},
    {"NODMG0", "UNTOUCHABLE BRONZE"},
    {"NODMG1", "UNTOUCHABLE SILVER"},
    {"NODMG2", "UNTOUCHABLE GOLD"},
    {"HEAL01", "FIX ME UP"},
    {"MOD01", "CLEAR SKIES"},
    {"LZY", "LAZY KORVANE"},
    {"CG1", "MY FIRST PAYCHECK"},
    {"CG2", "MORE MONEY LESS PROBLEMS"},
    {"CG3", "FIRST MILION"},
    {"G1", "NOT MY MOM'S CAR"},
    {"G2", "NEVER ENOUGHT CARS"},
    {"G3", "PIMP MY CAR"},
    {"G4", "SHEIK ON THE ROAD"},
    {"GM1", "PLAY 20"},
    {"GM2", "PLAY 50"},
    {"GM3", "PLAY 100"},
    {"GM4", "PLAY 1000"},
};

bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

}  // namespace

int Achievements::achieved = 0;
int Achievements::notAchieved = 0;
float Achievements::progress = 0;
bool Achievements::waitingForUpdateProgress = false;

Achievement::Achievement(std::string hashName_, std::string name_, std::string googleHash)
    : hashName(std::move(hashName_)), name(std::move(name_)), GoogleHash(std::move(googleHash)) {}

void Achievement::save() const {
    kv::PrefsStore& s = kv::PrefsStore::Instance();
    s.SetInt(haveKey(), have ? 1 : 0);
    s.SetFloat(progressKey(), progress);
}

void Achievement::load() {
    const kv::PrefsStore& s = kv::PrefsStore::Instance();
    // A missing key reads as 0, so a row that was never stored loads as unearned, as does any
    // stored value other than 1.
    have = s.GetInt(haveKey(), 0) == 1;
    progress = s.GetFloat(progressKey(), 0);
    if (!std::isfinite(progress)) progress = 0;
}

std::vector<Achievement>& Achievements::ListOfAchievements() {
    static std::vector<Achievement> list;
    EnsureLoaded();
    return list;
}

std::vector<int>& Achievements::ListOfNewAchievementsId() {
    static std::vector<int> list;
    return list;
}

void Achievements::EnsureLoaded() {
    if (Loaded()) return;
    // Set before the table is touched: ListOfAchievements() below calls back into this method, and
    // with the flag still false the two would recurse without end.
    Loaded() = true;
    std::vector<Achievement>& list = ListOfAchievements();
    list.clear();
    list.reserve(Count);
    for (const Row& r : kTable) {
        list.emplace_back(r.code, r.title, "");
        list.back().load();
    }
    ListOfNewAchievementsId().clear();
    ListOfNewAchievementsId().reserve(Count);
    ReLoadProgress();
}

void Achievements::Restart() {
    // The rebuild refills the same vector, so a reference to the list survives a restart but
    // references to its elements do not.
    Loaded() = false;
    EnsureLoaded();
}

int Achievements::checkAndSet(int id) {
    std::vector<Achievement>& list = ListOfAchievements();
    if (id < 0 || id >= int(list.size())) {
        kv::Log::Warning("Achievements", "no achievement " + std::to_string(id) + "; nothing awarded");
        return -1;
    }
    Achievement& a = list[size_t(id)];
    // This test also keeps the queue free of duplicates, so rules may fire repeatedly without
    // harm.
    if (a.have) return -1;
    ListOfNewAchievementsId().push_back(id);
    a.achieve();
    // Written on the stack: an achievement is earned in play.
    char line[160];
    std::snprintf(line, sizeof line, "earned \"%s\"", a.name.c_str());
    kv::Log::Info("Achievements", line);
    return id;
}

void Achievements::ReLoadProgress() {
    int have = 0, not_ = 0;
    for (const Achievement& a : ListOfAchievements()) (a.have ? have : not_)++;
    achieved = have;
    notAchieved = not_;
    // With 5 of 22 earned this gives about 0.2273; an empty table gives 0 instead of dividing by
    // zero.
    progress = have + not_ > 0 ? float(have) / float(have + not_) : 0.f;
}

void Achievements::SaveNewAchievements() {
    std::vector<Achievement>& list = ListOfAchievements();
    std::vector<int>& fresh = ListOfNewAchievementsId();
    for (int id : fresh) list[size_t(id)].save();
    fresh.clear();
}

int Achievements::SpeedShown(int value) {
    // Only exact values match: 115 awards row 0, while 116 awards nothing. A repeated value also
    // gives -1, because checkAndSet() refuses an earned row.
    switch (value) {
        case 115:
        case 185:
            return checkAndSet(0);
        case 140:
        case 225:
            return checkAndSet(1);
        case 155:
        case 250:
            return checkAndSet(2);
        case 205:
        case 330:
            return checkAndSet(3);
        default:
            return -1;
    }
}

void Achievements::PartBought() {
    checkAndSet(PimpMyCar);
}

void Achievements::CarBought(bool firstFiveCarsOwned) {
    if (firstFiveCarsOwned) checkAndSet(PimpMyCar);
}

void Achievements::GoldPaintBought() {
    checkAndSet(SheikOnTheRoad);
}

std::vector<std::string> Achievements::EarnedTitles() {
    std::vector<std::string> out;
    for (const Achievement& a : ListOfAchievements())
        if (a.have) out.push_back(a.name);
    return out;
}

std::string Achievements::Percent(float x) {
    if (!std::isfinite(x)) x = 0;
    // Hundredths of a percent as an integer: the text never passes through the C locale.
    long long h = std::llround(double(x) * 10000.0);
    // The sign is printed apart from the digits because integer division would lose it: -0.005
    // gives h = -50, and -50 / 100 is 0, yet the text must read "-0.50%".
    bool negative = h < 0;
    if (negative) h = -h;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld%%", negative ? "-" : "", h / 100, h % 100);
    return buf;
}
