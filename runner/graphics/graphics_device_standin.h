#pragma once
// Stand-in until runner/graphics builds the graphics device: the release-mode switch that
// chooses between the two forms of the vertex builder built-ins, and the device resources freed
// at shutdown. Nothing is held until the device exists.

void VertexBuilder_SetReleaseMode(bool release);
void VertexFormats_Free();
void ReadBack_Free();
void RenderStates_Free();
