// Fuzz target: any text is read as each container's text form (the first byte picks the
// container and the legacy flag). A text that is accepted is written out again; that text must be
// accepted, and from the second writing on the text must stay the same. Read arrays belong to the
// collector, which runs every 256 inputs; run with -detect_leaks=0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"

namespace {

// Reads the text; when accepted writes it, reads and writes twice more: the last two texts agree.
template <class C, class Make, class Read>
void RoundTrip(const char* text, bool legacy, Make make, Read read) {
  C* first = make();
  if (read(*first, text, legacy)) {
    char* written = first->WriteToText();
    char* previous = nullptr;
    for (int round = 0; round < 2; ++round) {
      C* next = make();
      if (!read(*next, written, false)) std::abort();  // what was written is the current form
      std::free(previous);
      previous = written;
      written = next->WriteToText();
      delete next;
    }
    if (std::strcmp(previous, written) != 0) std::abort();
    std::free(previous);
    std::free(written);
  }
  delete first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    // The unsupported-kind lines of damaged texts would only slow the run down.
    bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const int pick = data[0] % 6;
  const bool legacy = (data[0] & 0x80) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto read = [](auto& c, const char* t, bool legacyForm) { return c.ReadFromText(t, legacyForm); };
  switch (pick) {
    case 0: RoundTrip<CDS_List>(text.c_str(), legacy, [] { return new CDS_List; }, read); break;
    case 1: RoundTrip<CDS_Stack>(text.c_str(), legacy, [] { return new CDS_Stack; }, read); break;
    case 2: RoundTrip<CDS_Queue>(text.c_str(), legacy, [] { return new CDS_Queue; }, read); break;
    case 3: RoundTrip<CDS_Priority>(text.c_str(), legacy, [] { return new CDS_Priority; }, read); break;
    case 4: RoundTrip<CDS_Array2D>(text.c_str(), legacy, [] { return new CDS_Array2D(0, 0); }, read); break;
    default:
      RoundTrip<CDS_Dictionary>(text.c_str(), false, [] { return new CDS_Dictionary; },
                                [](CDS_Dictionary& m, const char* t, bool) { return m.ReadFromText(t); });
      break;
  }
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
