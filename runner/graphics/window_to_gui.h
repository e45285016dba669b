#pragma once
// The window-to-GUI transform: a row-vector 4x4 matrix mapping window client pixels to GUI
// coordinates, identity until the GUI layer is given a size of its own.

namespace bw {

float* Graphics_GuiWindowToGuiMatrix();  // 16 floats, row then column
void Graphics_GuiWindowToGui(float x, float y, float* gx, float* gy);

}  // namespace bw
