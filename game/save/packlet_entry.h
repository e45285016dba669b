#pragma once
// What every operation of the archive library shares: how an entry designator becomes an entry
// name, how the read-only flag reads, and how a list of entry arguments is gathered. The archive
// is the runner's current INI file while these run (the callers open and close it).

#include "game/core/routine.h"

namespace bw::game::packlet {

// The name a missing index resolves to: no section bears it, so a lookup by a missing index
// finds nothing.
inline constexpr const char* kMissingKey = "7Y30NZ38EPK25FQ.ERR";

// Whether the archive file exists (the save area or the game's folder).
bool ArchiveExists(RoutineFrame& f, const Value& file);

// How an operation on an existing archive begins: the report list is emptied, and a missing
// archive is reported by its file name, which answers false. `report` receives the list.
bool BeginReport(RoutineFrame& f, const Value& file, Value* report);

// The entry name a designator stands for, with the archive open: a number is an index looked up
// in the index list (the missing-key marker when there is none), anything else a path whose file
// name is the entry's.
Value EntryName(RoutineFrame& f, const Value& designator);

// Whether the entry is read-only: its "readonly" reads "true", and a missing key counts as such.
bool ReadOnly(RoutineFrame& f, const Value& name);

// The entry arguments from argument `first` on: every entry (index order) when the first of them
// reads "-3", that argument when it is an array, else it and every later argument. Always an
// array (empty when there are none).
Value EntryArguments(ScriptFrame& f, const Value& file, int first);

}  // namespace bw::game::packlet
