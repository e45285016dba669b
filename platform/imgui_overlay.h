#pragma once
// An immediate-mode interface layer drawn over the game window, for the dialogs the platform has
// no system form of. While it is open it owns the window's events: Pump feeds them to the layer
// and Present draws the frame the game showed last with the layer's windows on top. Without a
// drawing context (the offscreen driver in tests) the layer still runs its frames and reads its
// events; nothing is drawn.

#include <string>

namespace bw {

// Opens the layer over the window (an SDL window) with its drawing context (null for none). With
// ownFrames the layer runs frames of its own (a modal dialog): the game's last frame is kept to be
// drawn under the layer and Present shows the result; otherwise the layer is drawn into the
// game's frame before the game presents it. False with the reason when it cannot.
bool ImGuiOverlay_Open(void* window, void* glContext, bool ownFrames, std::string* error);
void ImGuiOverlay_Close();
bool ImGuiOverlay_IsOpen();
// Reads the waiting window events into the layer; false once the player asked to quit (the quit
// request is put back for the game to see once the layer is closed).
bool ImGuiOverlay_Pump();
// Gives one window event (an SDL event) to the layer; true when the layer takes it (keys, text
// and the mouse while it is open), so the game does not see it.
bool ImGuiOverlay_TakeEvent(const void* event);
// Starts the layer's frame: the interface calls of the dialog go between this and Present.
void ImGuiOverlay_NewFrame();
// Ends the frame and, with a drawing context, draws the kept game frame and the layer and shows
// the result.
void ImGuiOverlay_Present();

}  // namespace bw
