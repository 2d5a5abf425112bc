// The car's own front and rear spoilers (index 0 of each kind is the bare look): shows the chosen
// one of each kind, and keeps who owns which, per car, under
// "SpoilerPossesion<prefabId> <kind> <i>" with the last bought one in "SpoilerActive<prefabId> <kind>".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/profile/itemTypes.h"

class itemsParamters;

class AttachSpoiler : public kv::Component {
    KV_COMPONENT(AttachSpoiler)
  public:
    std::vector<kv::Handle<kv::SceneObject>> rearSpoilers, frontSpoilers;
    int rearSpoiler = 0, frontSpoiler = 0;
    int diffuser = 0;

    int setNextFrontSpoiler();
    int setNextRearSpoiler();
    void setFromIndexFrontSpoiler(int index);  // any index, negative too, wraps
    void setFromIndexRearSpoiler(int index);
    int setValidFront();
    int setValidRear();
    std::string nameFrontSpoiler() const;
    std::string nameRearSpoiler() const;
    itemsParamters* item(itemTypes kind, int i) const;
    bool owned(itemTypes kind, int i) const;
    // Marks spoiler i of that kind owned on this car and writes its keys.
    void buyAndSave(itemTypes type, int i);
    void load();
    int carId() const;

    static std::string PossesionKey(int car, itemTypes kind, int i);
    static std::string ActiveKey(int car, itemTypes kind);

    void Awake() override;

  private:
    std::vector<kv::Handle<kv::SceneObject>>& list(itemTypes kind);
    const std::vector<kv::Handle<kv::SceneObject>>& list(itemTypes kind) const;
    int& index(itemTypes kind);
    int show(itemTypes kind, int i);
    int valid(itemTypes kind);
};
