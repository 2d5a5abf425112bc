// Makes the input, button and collision components known to scene and template files.
#pragma once

// MirvakInputManager, MenuButton (fields only), ButtonsControl, Controls, ControllerManager.
void RegisterInputComponents();
// CarCollisions, Sensor, and the spark spawner ParticleManager they use.
void RegisterCollisionComponents();
