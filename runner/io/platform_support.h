#pragma once
// Small routines the whole runner shares: the microsecond clock and sleeps, environment reads,
// path folders, powers of two, MurmurHash3 and the CSV reader behind load_csv.

#include <cstdint>
#include <string>
#include <vector>

// The clock (Platform_InitClock, Platform_TimeMicroseconds) is the platform layer's.
#include "platform/monotonic_clock.h"
#include "runner/value/memory/murmur3_hash.h"

namespace bw {
// Sleeps at most 3 seconds. Precise mode sleeps on the timer until the sleep margin before the
// target, sleeps again to within Io_PlatformPreciseSpinMicros of it, then spins to the target and
// pumps the window messages once (only the main thread pumps).
void Platform_SleepMicroseconds(int64_t microseconds, bool precise);
// The wait between two frames: a precise sleep, or in an unpaced run (Platform_Unpaced) the
// clock moved on by as much at once, window messages pumped as the sleep pumps them at its end.
void Io_PlatformFrameWait(int64_t microseconds);
// The microseconds every Io_PlatformFrameWait so far was asked to wait, slept or skipped: what a
// frame's own work leaves out.
int64_t Io_PlatformFrameWaitTotal();
// The calling thread's processor time spent in Io_PlatformFrameWait so far, in microseconds: the
// precise sleep spins its last stretch, which a frame's own processor time leaves out.
int64_t Io_PlatformFrameWaitCpuTotal();

// A new text (std::free) with the variable's value, or null when it is not set. Names are
// matched exactly, then ignoring case, and the per-user names Windows always sets (USERNAME,
// USERPROFILE, TEMP, TMP, LOCALAPPDATA, APPDATA) are made from their host counterparts.
char* Platform_GetEnv(const char* name);

// The folder part of a path (last '\' or '/'), with or without the separator; a new text
// (std::free), empty when there is no folder.
char* Path_GetDirectory(const char* path, bool keepSeparator);

uint32_t Io_NextPowerOfTwo(uint32_t n);
bool Platform_NeedsByteSwap();

// The frame timing's sleep margin in milliseconds (10 by default, never below 0).
void Io_PlatformSetSleepMargin(int32_t milliseconds);
int32_t Io_PlatformGetSleepMargin();
// The least a precise sleep spins before its target: a sleep here rarely wakes later than this.
constexpr int64_t kPreciseSpinFloorMicros = 200;
// The most it spins: a machine busy enough to wake a sleep later than this preempts a spin too.
constexpr int64_t kPreciseSpinCeilingMicros = 2000;
// How long before its target a precise sleep stops sleeping and spins: twice the latest late
// wake it saw (fading), no more than the margin or the ceiling, and never under the floor.
int64_t Io_PlatformPreciseSpinMicros();
// Tells the precise sleep how late one of its sleeps woke past what it asked.
void Io_PlatformNoteLateWake(int64_t microseconds);

// The CSV reading rules on a text: rows of fields (quotes removed, doubled quotes reduced) and
// the grid width taken from the first row; empty lines are not rows. Stops at a NUL byte.
struct CsvTable {
  int32_t width = 0;
  std::vector<std::vector<std::string>> rows;
};
CsvTable Io_ParseCsv(const char* data, int32_t length);

}  // namespace bw
