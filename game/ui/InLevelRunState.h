// What the interface reads of the player's run, in one place: the run's score, nitro, damage,
// whether the car is wrecked, the car's forward speed and the driving model's speed. Every read
// is safe when there is no run (the main menu): it gives 0 or false.
#pragma once

namespace InLevelRunState {
int Score();
float Nitro();
float Damage();
bool Killed();
// Takes and clears the flag the run sets when a chest has scored.
bool TakeCollected();
// Forward velocity of the car's rigid body (units per second).
float ForwardVelocity();
// The lane driving model's speed (units per second).
float DrivingSpeed();
// How hard the HUD shakes with speed, and the shake a hit asked for since the last take.
float SpeedShake();
float TakeDamageShake();
// Seconds until a free refill of the tank.
int SecondsToWaitForGas();
// Ends the run with the run state's save; false when there is no run to save or it was saved.
bool Save();
}  // namespace InLevelRunState
