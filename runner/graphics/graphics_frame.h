#pragma once
// The graphics subsystem's part of each frame: the render states at the frame's start and around
// a game's life (the texture loader's step before drawing is the sprites': Sprite_TextureLoaderStep).

namespace bw {
// The frame's start: render states set since the last frame reach the device's state record.
void Graphics_FrameStart();
// A game's start: every render state is applied again, so the device matches the manager.
void Graphics_GameInit();
// A game's end: the render-state manager goes back to its defaults.
void Graphics_GameTeardown();
}  // namespace bw
