#pragma once
// Keeps freed heap memory in the process between frames.

namespace bw::host {

// The graphics driver builds each frame's work in heap blocks that it frees when the frame is
// drawn. With the C library's default thresholds those megabytes go back to the system every
// frame and return as fresh pages, a page fault per 4 KiB, which costs more than the drawing.
// Start-up itself fills about a hundred megabytes of fresh heap (the driver zeroes each texture
// it makes), a fault per 4 KiB page again. Called once at start-up: blocks below 32 MiB come
// from the heap, up to 256 MiB of freed heap stays mapped, and the next 120 MiB of heap are
// advised for large pages, a fault per 2 MiB where the system grants them.
void KeepFreedHeapMemory();

}  // namespace bw::host
