#pragma once
// The window's geometry told to the GL driver from what the window already knows.
//
// The software GL driver asks the X server for the window's geometry the first time a frame
// draws on the window after a swap: a round trip every frame (about 60 us of waiting on a loaded
// machine) for a size that changes only by a change the window hears of as an event. The process
// defines the X library's geometry query itself, and the driver's GLX library is bound to it (see
// gl_driver_preload.h): for the watched window it answers the server's last answer while nothing
// can have changed it, and asks the server again after any event on a window, when the size the
// window knows differs from that answer, or when told the answer is stale. Every other drawable,
// and every query while no window is watched, goes to the server. Any query first makes the wait
// that a present left owed on its display (x11_present_sync.h).

#include <cstdint>

namespace bw::host {

// The window whose geometry is answered, and how the window knows its drawable's size now (false:
// it cannot tell, and the server is asked). 0 watches none.
void X11WindowGeometry_Watch(unsigned long window, bool (*knownSize)(int* width, int* height));

// The next query for the watched window asks the server: the window was changed, or something is
// about to ask for the server's own answer.
void X11WindowGeometry_Stale();

// Test support: the server's query replaced (null puts the X library's back), and the queries
// made of the server so far.
using X11GeometryQuery = int (*)(void* display, unsigned long drawable, unsigned long* root, int* x, int* y,
                                 unsigned int* width, unsigned int* height, unsigned int* border,
                                 unsigned int* depth);
void X11WindowGeometry_SetServerQuery(X11GeometryQuery query);
int64_t X11WindowGeometry_ServerQueries();

}  // namespace bw::host
