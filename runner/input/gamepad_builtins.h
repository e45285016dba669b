#pragma once
// The gamepad built-ins; registering them also fills the mapping database.

void GamepadBuiltins_Register();
