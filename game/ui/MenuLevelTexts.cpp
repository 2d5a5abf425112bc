/*
 * Builds the level choice's two lines from LevelsManager's current state each frame and hands them
 * to Write, which touches the mesh only when the string differs.
 */
#include "game/ui/MenuLevelTexts.h"

#include "engine/render/TextMesh.h"
#include "game/modes/LevelsManager.h"
#include "game/modes/MissionPanel.h"
#include "game/ui/DotString.h"

namespace {
const char* EndlessName(int id) {
    // An id outside 0 to 2 gives an empty name; a new endless level needs both a name here and a
    // higher bound below.
    static const char* names[] = {"Fast Road", "Night Ride", "Storm Drains"};
    return id >= 0 && id < 3 ? names[id] : "";
}
void Write(kv::Component* c, const std::string& s) {
    if (auto* t = c->GetComponent<kv::TextMesh>())
        if (t->text() != s) t->setText(s);
}
}  // namespace

// Empty when no level is chosen, which blanks the text.
std::string CurrentLevelText::Describe() {
    Level* l = LevelsManager::currentLevel();
    if (!l) return "";
    if (l->type == Level::LevelType::career)
        return std::string("career  ") + MissionPanel::Label(l->id) + " " + MissionPanel::Title(l->id);
    return "endless  " + std::to_string(l->number()) + ": " + EndlessName(l->id);
}

void CurrentLevelText::Update() {
    Write(this, Describe());
}

void LevelBestText::Update() {
    Level* l = LevelsManager::Find(Level::LevelType::endless, LevelsManager::currentEndlessLevelId());
    // With no such level the old text stays.
    if (!l) return;
    LevelStatistic s = l->levelStatistic();
    Write(this,
          "best " + DotString::Convert(s.TopScore()) + "   stars " + std::to_string(s.TopStar()) + "/6");
}
