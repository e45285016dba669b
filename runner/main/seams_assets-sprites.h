#pragma once
// The graphics stand-ins the sprite built-ins reach (owner: graphics): the one texture table of
// runner/main/seams_assets_world_textures.h.
#include "runner/main/seams_assets_world_textures.h"
