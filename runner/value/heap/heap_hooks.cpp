/*
 * Hands out one shared hook table, built with null entries on first use.
 */
#include "runner/value/heap/heap_hooks.h"

bw::HeapHooks& bw::Value_HeapHooks() {
  static HeapHooks calls;
  return calls;
}
