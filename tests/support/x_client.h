#pragma once
// The test's own connection to an X server, as a player's keyboard and eyes: keys pressed and
// released as X key events through the XTEST extension (the server delivers them as it delivers a
// real keyboard's), and a window's picture read back by pixels. It never talks to the program in
// the window. The Xlib headers stay in the .cpp: their macros (None, Bool, KeyPress, ...) would
// clash with the runner's names.

#include <cstdint>
#include <string>

class CBitmap32;

namespace bw::test {

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // Connected, with the XTEST extension.
  bool Ready() const { return display_ != nullptr && xtest_; }
  // The largest mapped top-level window (the program's; the server runs nothing else), 0 if none.
  unsigned long TopWindow();
  // How many top-level windows are mapped: the program's, and a message box it shows beside it.
  int ViewableWindows();
  // Its size; false when the window is gone.
  bool WindowSize(unsigned long window, int* width, int* height);
  // Where it lies on the screen (its top-left corner in root coordinates) and its size.
  bool WindowRect(unsigned long window, int* x, int* y, int* width, int* height);
  // The root window: the whole screen, as a player sees it.
  unsigned long Root();
  // Gives the window the keyboard focus and puts the pointer over its middle, as a window manager
  // does for a new full-screen window.
  void Focus(unsigned long window);
  // Asks for the window to take a new size, as a player dragging its edge does; false when the
  // request could not be made (the window answers it in its own time).
  bool Resize(unsigned long window, int width, int height);
  // The window's picture as it is on the screen; false when it cannot be read.
  bool Capture(unsigned long window, CBitmap32* picture);

  // A key by its X key-symbol name ("Return", "Up", "m"): down, held for `holdMs`, up.
  bool Press(const std::string& key, int holdMs);
  bool Down(const std::string& key);
  bool Up(const std::string& key);

 private:
  bool Send(const std::string& key, bool down);
  void* display_ = nullptr;  // Display*
  bool xtest_ = false;
};

}  // namespace bw::test
