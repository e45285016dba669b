#pragma once
// Stand-in until runner/io builds the live-wallpaper link: no wallpaper host exists, so the
// wallpaper variables read undefined.

// Registers the wallpaper variables (after the runtime's own global variables).
void WallpaperVariables_Register();
