#pragma once
// The loader's set-up of the script runtime around the chunk pass: the global object and its
// container, and the collector generation that objects made while the game data loads go to.

#include <cstdint>

namespace bw {

// Makes the shared prototypes and the global object (`slots` slots preset to unset) with its
// object container as "@@ObjectContainer@@", remembers it in the oldest generation, starts the
// collector thread (when the system refuses it, the error console says so and the launch ends
// with code 1 through LaunchExit), and sends new objects to generation 4 until
// Base_GameDataEndLoadGeneration.
void Base_GameDataCreateGlobalObject(int32_t slots);
// New objects go to generation 0 again.
void Base_GameDataEndLoadGeneration();

}  // namespace bw
