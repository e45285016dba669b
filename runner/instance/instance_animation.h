#pragma once
// The per-step advance of an instance's image index by its image speed and its sprite's
// playback speed, with the animation end event when the index wraps.

class CInstance;

// Advances image_index once and wraps it into the sprite's frames, raising animation end.
// Sprites played through an attached sequence are advanced by that sequence instead.
void Instance_AdvanceAnimation(CInstance* inst);
