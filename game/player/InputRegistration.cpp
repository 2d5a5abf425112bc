/*
 * Fills the component registry with the names under which scene and template files reach the input
 * and collision components, and with the members those files may set. Each entry ties a string to
 * a member pointer or an enum value. The strings belong to the data format, so changing one also
 * means changing the files that use it.
 */
#include "game/player/InputRegistration.h"

#include "engine/core/Registry.h"
#include "game/camera/ParticleManager.h"
#include "game/player/ButtonsControl.h"
#include "game/player/CarCollisions.h"
#include "game/player/ControllerManager.h"
#include "game/player/Controls.h"
#include "game/player/MenuButton.h"
#include "game/player/MirvakInputManager.h"
#include "game/player/Sensor.h"

void RegisterInputComponents() {
    using kv::ComponentRegistry;
    // Labels by which data names the enum's values; a new enumerator needs an entry here before
    // files can use it.
    ComponentRegistry::RegisterEnum<ButtonControlType>("ButtonControlType",
                                                       {{"LEFT", ButtonControlType::LEFT},
                                                        {"RIGHT", ButtonControlType::RIGHT},
                                                        {"BOOST", ButtonControlType::BOOST},
                                                        {"HP", ButtonControlType::HP},
                                                        {"KILL_ON_DEBUG", ButtonControlType::KILL_ON_DEBUG}});
    // Locked is inherited, so &MenuButton::Locked is a pointer to a member of a base class; the
    // cast turns it into a member pointer of MenuButton itself.
    ComponentRegistry::Register<MenuButton>("MenuButton")
        .Field("Locked", static_cast<bool MenuButton::*>(&MenuButton::Locked))
        .Field("mark", &MenuButton::mark)
        .Field("activeMesh", &MenuButton::activeMesh);
    // Inherit refers to the MenuButton entry above, so the shared fields are not listed again here
    // or for Controls.
    ComponentRegistry::Register<ButtonsControl>("ButtonsControl")
        .Inherit<MenuButton>("MenuButton")
        .Field("_controlButtonType", &ButtonsControl::_controlButtonType);
    ComponentRegistry::Register<Controls>("Controls")
        .Inherit<MenuButton>("MenuButton")
        .Field("info", &Controls::info);
    ComponentRegistry::Register<MirvakInputManager>("MirvakInputManager")
        .Field("swipeTreshholdX", &MirvakInputManager::swipeTreshholdX)
        .Field("swipeTreshholdY", &MirvakInputManager::swipeTreshholdY);
    // The touch points, the swipe lock and the idle timer are state of the run and are not
    // registered; they start from their in-class values.
    ComponentRegistry::Register<ControllerManager>("ControllerManager")
        .Field("swipeSensitivity", &ControllerManager::swipeSensitivity);
}

void RegisterCollisionComponents() {
    using kv::ComponentRegistry;
    ComponentRegistry::RegisterEnum<Sensor::SensorType>("SensorType", {{"MAIN", Sensor::SensorType::MAIN},
                                                                       {"LEFT", Sensor::SensorType::LEFT},
                                                                       {"RIGHT", Sensor::SensorType::RIGHT}});
    ComponentRegistry::Register<Sensor>("Sensor").Field("myType", &Sensor::myType);
    ComponentRegistry::Register<CarCollisions>("CarCollisions").Field("_minTime", &CarCollisions::_minTime);
    ComponentRegistry::Register<ParticleManager>("ParticleManager")
        .Field("sparkPrefab", &ParticleManager::sparkPrefab);
}
