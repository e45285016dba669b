#pragma once
// The graphics driver's shared libraries loaded on a worker while the main thread does what comes
// before the window (reading the game's file, bringing the video up), so the window's own load of
// the driver finds them mapped and relocated.
//
// The software driver with its compiler libraries takes 15-20 ms to map and relocate, one core's
// work that nothing before the window needs. Mesa's drivers of one install are one file under
// many names, and the system loader knows a file it has loaded under any of its names: loading it
// once as the software driver serves whichever name the display picks.
//
// Loading ahead only moves work: the driver is loaded by the same system loader and bound at once,
// as the window's load binds it, and it is never unloaded. Where the libraries are not found nothing is
// loaded ahead, and the window's own load finds and reports what it always did. Its names are
// looked up in its own libraries before the process's (see GlDriver_MayBindOwnScopeFirst), which
// finds the same definitions in a fraction of the time; Mesa's GLX library's go through the
// process's first, where its query of the window's geometry is answered (x11_window_geometry.h).

#include <functional>
#include <string>

namespace bw::host {

// Starts the load on a worker thread, once a process (later calls do nothing). Returns at once.
void GlDriver_PreloadAhead();

// Whether the driver's libraries may look up the names they use in their own libraries before the
// process's: only where the C library itself defines the allocator and the loader for the whole
// process (`definer` answers the base of the object that defines a name, null for none), so that
// nothing preloaded ahead of it (an allocator, an overlay's hooks) is passed over. Not under a
// sanitizer, whose runtime refuses such a load.
bool GlDriver_MayBindOwnScopeFirst(const std::function<const void*(const char*)>& definer);

// The base of the loaded object whose definition of `name` the process uses, null when none does:
// for the allocator's and the loader's entry points, the one this program's own calls are bound
// to, whatever symbol version it is defined at; for any other name, the one a lookup by name finds.
const void* GlDriver_ProcessDefiner(const char* name);

// Waits for the worker started by GlDriver_PreloadAhead to finish (at once when none started or it
// finished). The driver's file that was loaded ahead, empty when none was.
std::string GlDriver_WaitForPreload();

}  // namespace bw::host
