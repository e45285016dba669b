/*
 * Allocates the overlay's seven windows and chains them through `next`, so a caller holding the
 * first can walk to the rest.
 */
#include "runner/debug/windows/debug_windows.h"

#include "runner/debug/windows/audio_window.h"
#include "runner/debug/windows/debug_view_control.h"
#include "runner/debug/windows/flex_panel_view.h"
#include "runner/debug/windows/fps_window.h"
#include "runner/debug/windows/log_window.h"
#include "runner/debug/windows/memory_view.h"
#include "runner/debug/windows/texture_view.h"

BwDebugWindowBase* bw::Debug_WindowsCreate() {
  // Made once and kept for the process.
  BwDebugWindowBase* windows[] = {new BwFPSWindow(), new BwLogWindow(), new BwAudioWindow(), new BwMemoryView(),
                                  new BwTextureView(), new BwFlexPanelView(), new BwDebugViewControl()};
  constexpr int kCount = int(sizeof windows / sizeof windows[0]);
  // Stops one short of the end, so the last window keeps the `next` its constructor gave it.
  for (int i = 0; i + 1 < kCount; ++i) windows[i]->next = windows[i + 1];
  return windows[0];
}
