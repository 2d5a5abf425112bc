/*
 * Gives the car's data record its small amount of behaviour: ornaments, plate and phantom. Start
 * brings ornaments and phantom to a known state; after that TurnOnWidmo stamps the frame clock and
 * Update compares against the stamp to end the phantom. TurnOnWidmo and TurnOffWidmo are a pair
 * over collider layer, paint and wheels, so a part added to one belongs in the other too. Register
 * ties the record's fields to the names used in data files.
 */
#include "game/player/Parametrs.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "game/garage/AttachWheels.h"
#include "game/garage/CarPaintChange.h"
#include "game/modes/LevelsManager.h"
#include "game/pickups/LicensePlatesManager.h"
#include "game/player/PowerupUse.h"
#include "game/profile/GameSettings.h"

// Compares instead of subtracting, so ids of opposite sign and great size cannot overflow.
int Parametrs::CompareTo(const Parametrs& obj) const {
    return menuId < obj.menuId ? -1 : menuId > obj.menuId ? 1 : 0;
}

void Parametrs::OnEnable() {
    IsMainMenu = LevelsManager::IsInMainMenu();
    if (kv::SceneObject* gfx = nitroGFX.get()) gfx->SetActive(false);
    if (possesion) LicensePlatesManager::GetPlatesForType(licensePlate);
}

void Parametrs::Start() {
    if (kv::SceneObject* gfx = nitroGFX.get()) gfx->SetActive(false);
    // The tooth becomes a child of the toothON slot, and the next call then shows or hides that
    // slot with the tooth in it.
    MakeTooth();
    MBextrasON();
    // Also gives a fresh car its normal collider layer and look, whatever the template was saved
    // with.
    TurnOffWidmo();
}

void Parametrs::MakeTooth() {
    // The flag is set only when both handles are filled, so a call that came too early can be
    // repeated. Once it is set, Start adds no second tooth to a spare car that PlayerManager
    // prepared.
    if (toothMade_ || !toothPrefab || !toothON) return;
    toothMade_ = true;
    kv::SceneObject* tooth = engine().Instantiate(toothPrefab.get(), &toothON->transform());
    if (tooth) tooth->transform().setLocalPosition(kv::Vec3(0));
}

void Parametrs::Update() {
    if (IsMainMenu || !widmo) return;
    // Strictly more than the limit: switched on at 12 s, the phantom ends in the first frame past
    // 42 s.
    if (kv::Time::time() - last_timeWidmo > WidmoSeconds) TurnOffWidmo();
}

void Parametrs::MBextrasON() {
    if (kv::SceneObject* o = likeASirON.get()) o->SetActive(GameSettings::likeASirON() == 1);
    if (kv::SceneObject* o = toothON.get()) o->SetActive(GameSettings::toothON() == 1);
}

void Parametrs::TurnOnWidmo() {
    // Switching the phantom on in the main menu does not count as a use.
    if (!IsMainMenu) ++PowerupUse::phantom();
    // Switching on again while the phantom runs restarts the 30 s; it does not add to them.
    last_timeWidmo = kv::Time::time();
    widmo = true;
    SetColliderLayer(WidmoLayer);
    if (auto* paint = gameObject().GetComponentInChildren<CarPaintChange>(true)) paint->TurnOnWidmo();
    if (auto* wheels = gameObject().GetComponentInChildren<AttachWheels>(true)) wheels->TurnOnWidmo();
}

void Parametrs::TurnOffWidmo() {
    widmo = false;
    SetColliderLayer(CarLayer);
    if (auto* paint = gameObject().GetComponentInChildren<CarPaintChange>(true)) paint->TurnOfWidmo();
    if (auto* wheels = gameObject().GetComponentInChildren<AttachWheels>(true)) wheels->TurnOffWidmo();
}

void Parametrs::SetColliderLayer(const char* layerName) {
    kv::SceneObject* c = Colider.get();
    // Without a collider object the layer switch is skipped, but the callers still change paint
    // and wheels.
    if (!c) return;
    int layer = kv::Layers::NameToLayer(layerName);
    // A negative index means the project has no such layer. Storing it would give the collider an
    // invalid layer, so the old one stays and only the look changes.
    if (layer < 0) {
        kv::Log::Warning("Parametrs", std::string("no layer named \"") + layerName + "\"; the collider of " +
                                          gameObject().name + " keeps its layer");
        return;
    }
    c->layer = layer;
}

void Parametrs::Register() {
    // Data files name plate kinds by these labels; a new enumerator needs its line here.
    kv::ComponentRegistry::RegisterEnum<LicensePlateEnum>(
        "LicensePlateEnum", {{"NONE", LicensePlateEnum::NONE},
                             {"ROCKY", LicensePlateEnum::ROCKY},
                             {"MARIAN", LicensePlateEnum::MARIAN},
                             {"OMERTA", LicensePlateEnum::OMERTA},
                             {"LIMO", LicensePlateEnum::LIMO},
                             {"RHINOCER", LicensePlateEnum::RHINOCER},
                             {"RASTY", LicensePlateEnum::RASTY},
                             {"EXTERMO", LicensePlateEnum::EXTERMO},
                             {"ASTON_MARCIN", LicensePlateEnum::ASTON_MARCIN},
                             {"KORVANE_LIKE", LicensePlateEnum::KORVANE_LIKE},
                             {"PELLAM_LIKE", LicensePlateEnum::PELLAM_LIKE},
                             {"DEFEAT_AIR_PLANE", LicensePlateEnum::DEFEAT_AIR_PLANE},
                             {"SWAG", LicensePlateEnum::SWAG},
                             {"ONE_STAR", LicensePlateEnum::ONE_STAR},
                             {"TWO_STAR", LicensePlateEnum::TWO_STAR},
                             {"THREE_STAR", LicensePlateEnum::THREE_STAR},
                             {"FORTH_STAR", LicensePlateEnum::FORTH_STAR},
                             {"FIVE_STAR", LicensePlateEnum::FIVE_STAR},
                             {"SIX_STAR", LicensePlateEnum::SIX_STAR},
                             {"SHOP", LicensePlateEnum::SHOP}});
    // IsMainMenu, widmo and last_timeWidmo are run state and not registered, so each car starts
    // from their in-class values.
    kv::ComponentRegistry::Register<Parametrs>("Parametrs")
        .Field("licensePlate", &Parametrs::licensePlate)
        .Field("shield", &Parametrs::shield)
        .Field("menuId", &Parametrs::menuId)
        .Field("prefabId", &Parametrs::prefabId)
        .Field("mainMenuVelocity", &Parametrs::mainMenuVelocity)
        .Field("likeASirON", &Parametrs::likeASirON)
        .Field("toothON", &Parametrs::toothON)
        .Field("toothPrefab", &Parametrs::toothPrefab)
        .Field("nitroGFX", &Parametrs::nitroGFX)
        .Field("timeWidmo", &Parametrs::timeWidmo)
        .Field("maxSpeed", &Parametrs::maxSpeed)
        .Field("acceleration", &Parametrs::acceleration)
        .Field("handling", &Parametrs::handling)
        .Field("agility", &Parametrs::agility)
        .Field("damageResistance", &Parametrs::damageResistance)
        .Field("boostCapacity", &Parametrs::boostCapacity)
        .Field("turboBurning", &Parametrs::turboBurning)
        .Field("Colider", &Parametrs::Colider)
        .Field("price", &Parametrs::price)
        .Field("possesion", &Parametrs::possesion)
        .Field("name", &Parametrs::name);
}
