#pragma once
// The software driver's settings the runtime picks for itself, written into the process's
// environment before the driver starts (the driver reads them once, when its first display is made).
//
// The software rasteriser makes the machine code of a program inside the first draw of each kind of
// draw that needs it, and its compiler's optimising passes are a third or more of that time: the
// dungeon's pixel program took 55-60 ms a kind, the same program with a lit room's switches
// written in 30-38 ms, which alone is most of a 50 ms frame. Without those passes the code is made
// in 60-70% of that time and shades 10-15% slower, which makes a dungeon frame 4-5% longer: the
// frames that make code are the long ones, so the runtime takes the quicker making. The pictures
// drawn are the same.
//
// Its workers: none (LP_NUM_THREADS=0), the rasteriser drawing on the thread that calls it. With
// workers, the driver's context frees a finished frame's fence as soon as it reads the fence's
// count complete, without taking the fence's lock, while the worker that completed the count may
// not yet have unlocked it; that unlock then writes four zero bytes into freed heap memory (where
// the allocator keeps a free block's link), and the heap fails later, anywhere. A frame that
// switches targets often (an arcade cabinet drawing each actor into its picture) finishes many
// such fences a frame, and a busy machine holds a worker inside that window long enough.
//
// A user who sets either variable (to anything, empty too) keeps theirs. Only the software
// rasteriser (and a driver's software vertex stage) reads the settings.

namespace bw::host {

// Sets what the runtime picks, where the environment does not name it already. Call before any
// thread is started that may read the environment, and before the first window; later calls do
// nothing more.
void GlDriver_ChooseSettings();

// The names of the settings GlDriver_ChooseSettings wrote (each NAME=value of the environment the
// user did not give), space-separated, empty when it wrote none: a program the runtime starts to be
// compared with it (a benchmark's peer) runs with the user's environment, not the runtime's choice.
const char* GlDriver_ChosenSettings();

// Test support: the settings GlDriver_ChooseSettings wrote are taken out of the environment, and
// its next call chooses again.
void GlDriver_ResetChosenSettings();

}  // namespace bw::host
