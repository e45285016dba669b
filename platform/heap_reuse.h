#pragma once
// Keeps freed heap memory in the process between frames.

namespace bw::host {

// The graphics driver builds each frame's work in heap blocks that it frees when the frame is
// drawn. With the C library's default thresholds those megabytes go back to the system every
// frame and return as fresh pages, a page fault per 4 KiB, which costs more than the drawing.
// Called once at start-up: blocks below 32 MiB come from the heap, and up to 256 MiB of freed
// heap stays mapped.
void KeepFreedHeapMemory();

}  // namespace bw::host
