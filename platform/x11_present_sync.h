#pragma once
// The wait on the X server that showing a frame makes, moved to where it is needed.
//
// The software GL driver shows a frame by putting the window's pixels to the server from shared
// memory and then waiting for the server to answer (a round trip), so that nothing writes that
// memory while the server still copies it. The frame does not need to wait there: the memory is
// written again only by a later draw on the window, and the driver asks for the window's geometry
// before that draw (x11_window_geometry.h). The process defines the X library's shared-memory put
// and its sync, and the driver's GLX library is bound to them (see gl_driver_preload.h): a sync
// asked for at once after a put of the watched window only sends the put, and the wait is owed. It
// is made before the next geometry query on that display is answered, by any other sync made
// through the process, and when the window or its context goes; when the server has meanwhile
// answered a request sent after the put, it has read the pixels and nothing is waited for. The put
// asks the server to say when it has read them (a completion event, which nothing else reads): by
// the next draw on the window it has usually said so, and what the connection already holds is
// read without waiting, so the wait is a round trip only when the server is still copying.

#include <cstdint>

namespace bw::host {

// The window whose presents may leave their wait owed; 0 watches none (every sync waits).
void X11PresentSync_Watch(unsigned long window);

// Makes the owed wait now, on `display` (null: whichever display it is owed on); nothing when
// none is owed.
void X11PresentSync_Settle(void* display);

// Test support: the X library's calls this goes through (null puts the library's back), and the
// syncs left owed and the waits made for them so far.
struct X11PresentCalls {
  int (*put)(void* display, unsigned long drawable, void* gc, void* image, int srcX, int srcY, int dstX, int dstY,
             unsigned int width, unsigned int height, int sendEvent);
  int (*sync)(void* display, int discard);
  int (*flush)(void* display);
  unsigned long (*nextRequest)(void* display);
  unsigned long (*lastKnownProcessed)(void* display);
  int (*eventsQueued)(void* display, int mode);  // null: the completion is never looked for
};
void X11PresentSync_SetCalls(const X11PresentCalls* calls);
int64_t X11PresentSync_Deferred();
int64_t X11PresentSync_WaitsMade();
// The owed waits found needless because the server had already said it read the pixels.
int64_t X11PresentSync_SeenRead();

}  // namespace bw::host
