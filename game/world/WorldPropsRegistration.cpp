/*
 * Describes component types to the registry by text name, so that scene files can name a component
 * and set its listed members. Each Register call starts the description of one type, and the Field
 * calls chained to it pair a string with a member pointer of that type. The value types
 * CurveParameters and SpecialItemInGameplayType are described ahead of the components they are
 * used with. Registration needs no engine, while the content installer is handed one and passes it
 * on to the roadside props.
 */
#include "game/world/WorldPropsRegistration.h"

#include "engine/core/Registry.h"
#include "game/camera/MaterialEffects.h"
#include "game/camera/materialPrority.h"
#include "game/player/CarExtras.h"
#include "game/player/GasBar.h"
#include "game/player/ShieldInLevel.h"
#include "game/player/SpecialItemInGameplay.h"
#include "game/world/CurvatureManager.h"
#include "game/world/DontDestroiIt.h"
#include "game/world/KeepContainerOnLoad.h"
#include "game/world/KeepLiveLevelThings.h"
#include "game/world/Kurvature.h"
#include "game/world/RoadsideProps.h"
#include "game/world/RotateThis.h"
#include "game/world/TranslateThis.h"
#include "game/world/ZeroTransform.h"

using kv::ComponentRegistry;

void RegisterWorldPropsComponents() {
    // The struct is nested in CurvatureManager but registered under its bare name, so the text
    // name carries no qualifier.
    ComponentRegistry::RegisterStruct<CurvatureManager::CurveParameters>("CurveParameters")
        .Field("MaxHorizontal", &CurvatureManager::CurveParameters::MaxHorizontal)
        .Field("MinHorizontal", &CurvatureManager::CurveParameters::MinHorizontal)
        .Field("ChangeCurveSpeed", &CurvatureManager::CurveParameters::ChangeCurveSpeed)
        .Field("Distance", &CurvatureManager::CurveParameters::Distance);
    ComponentRegistry::Register<CurvatureManager>("CurvatureManager")
        .Field("offset", &CurvatureManager::offset)
        .Field("Parameters", &CurvatureManager::Parameters)
        .Field("DisableDinamicCurvature", &CurvatureManager::DisableDinamicCurvature);
    ComponentRegistry::Register<Kurvature>("Kurvature")
        .Field("kurvedObjects", &Kurvature::kurvedObjects)
        .Field("dist", &Kurvature::dist)
        .Field("meshScale", &Kurvature::meshScale)
        .Field("rotation", &Kurvature::rotation);
    ComponentRegistry::Register<KeepLiveLevelThings>("KeepLiveLevelThings")
        .Field("ThingsToManage", &KeepLiveLevelThings::ThingsToManage)
        .Field("mainMenuSound", &KeepLiveLevelThings::mainMenuSound);
    // A type with no Field chain can still be named; this registration simply lists no member to
    // set.
    ComponentRegistry::Register<KeepContainerOnLoad>("KeepContainerOnLoad");
    ComponentRegistry::Register<DontDestroiIt>("DontDestroiIt");
    // Which of these fields matter depends on transformZero. With it true, a localPosition of (3,
    // 0, 0) is ignored and the object goes to (0, 0, 0); with it false, the stored position and
    // rotation apply, and localScale counts only if scale is also true.
    ComponentRegistry::Register<ZeroTransform>("ZeroTransform")
        .Field("transformZero", &ZeroTransform::transformZero)
        .Field("leaveRotationWhenZeroTransform", &ZeroTransform::leaveRotationWhenZeroTransform)
        .Field("localPosition", &ZeroTransform::localPosition)
        .Field("localRotation", &ZeroTransform::localRotation)
        .Field("localScale", &ZeroTransform::localScale)
        .Field("scale", &ZeroTransform::scale);
    ComponentRegistry::Register<RotateThis>("RotateThis")
        .Field("speed", &RotateThis::speed)
        .Field("center", &RotateThis::center);
    ComponentRegistry::Register<TranslateThis>("TranslateThis")
        .Field("target", &TranslateThis::target)
        .Field("speed", &TranslateThis::speed)
        .Field("timeOffset", &TranslateThis::timeOffset);

    ComponentRegistry::Register<ShieldInLevel>("ShieldInLevel");
    // The text on the left is matched to the enumerator on the right, so a new enumerator needs
    // its own pair here before it can be named.
    ComponentRegistry::RegisterEnum<SpecialItemInGameplayType>(
        "SpecialItemInGameplayType",
        {{"PHANTOM", SpecialItemInGameplayType::PHANTOM}, {"SHIELD", SpecialItemInGameplayType::SHIELD}});
    ComponentRegistry::Register<SpecialItemInGameplay>("SpecialItemInGameplay")
        .Field("disabled", &SpecialItemInGameplay::disabled)
        .Field("enabled", &SpecialItemInGameplay::enabled)
        .Field("type", &SpecialItemInGameplay::type)
        .Field("text", &SpecialItemInGameplay::text);
    // Widmo, NitroShacking, AttachWind and Tooth have no header of their own name in the include
    // list; their declarations arrive through the other player and world headers.
    ComponentRegistry::Register<Widmo>("Widmo")
        .Field("disabled", &Widmo::disabled)
        .Field("text", &Widmo::text);
    ComponentRegistry::Register<NitroShacking>("NitroShacking");
    ComponentRegistry::Register<AttachWind>("AttachWind").Field("wind", &AttachWind::wind);
    ComponentRegistry::Register<Tooth>("Tooth")
        .Field("SpringEnd", &Tooth::SpringEnd)
        .Field("Base", &Tooth::Base)
        .Field("Spring", &Tooth::Spring);
    ComponentRegistry::Register<GasBar>("GasBar")
        .Field("empty", &GasBar::empty)
        .Field("full", &GasBar::full)
        .Field("fullColor", &GasBar::fullColor)
        .Field("emptyColor", &GasBar::emptyColor);
    ComponentRegistry::Register<GasGauge>("GasGauge")
        .Field("startPoint", &GasGauge::startPoint)
        .Field("endPoint", &GasGauge::endPoint);

    // The strings repeat the class names letter for letter, odd spelling included. Changing a
    // string alone gives the type a different name, and data written with the old one no longer
    // matches.
    ComponentRegistry::Register<materialPrority>("materialPrority");
    // RQ is listed for the low variant alone; the high variant is registered without fields.
    ComponentRegistry::Register<materialProrityLow>("materialProrityLow")
        .Field("RQ", &materialProrityLow::RQ);
    ComponentRegistry::Register<materialProrityHigh>("materialProrityHigh");
    ComponentRegistry::Register<MaterialOpacitySin>("MaterialOpacitySin")
        .Field("color", &MaterialOpacitySin::color);
    ComponentRegistry::Register<TillTexture>("TillTexture");
    ComponentRegistry::Register<ChangeTextureParametrs>("ChangeTextureParametrs")
        .Field("tileX", &ChangeTextureParametrs::tileX)
        .Field("tileY", &ChangeTextureParametrs::tileY)
        .Field("autoTile", &ChangeTextureParametrs::autoTile);
    ComponentRegistry::Register<ChangeTranslateFrom>("ChangeTranslateFrom")
        .Field("source", &ChangeTranslateFrom::source);
}

// Kept apart from registration because templates are installed into a given engine, while the
// calls above are static calls on ComponentRegistry.
void InstallWorldPropsContent(kv::Engine& engine) {
    InstallRoadsideProps(engine);
}
