/*
 * Holds the current and previous pointer tables and hands out pointers to them.
 */
#include "runner/input/pointer_records.h"

namespace bw {

PointerRecord g_pointerRecords[kPointerRecordCount];
PointerRecord g_previousPointerRecords[kPointerRecordCount];

namespace {
// Runs during static initialization, because zero-filled records would have id 0 instead of the
// free mark -1.
const bool g_ready = [] {
  for (PointerRecord& p : g_pointerRecords) p = PointerRecord{0, 0, 0, 0, -1};
  for (PointerRecord& p : g_previousPointerRecords) p = PointerRecord{0, 0, 0, 0, -1};
  return true;
}();
}  // namespace

PointerRecord* Input_WindowPointerRecords() { return g_pointerRecords; }
PointerRecord* Input_WindowPreviousPointerRecords() { return g_previousPointerRecords; }

}  // namespace bw
