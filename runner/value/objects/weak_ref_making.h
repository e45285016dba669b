#pragma once
// Making weak references: a weak reference is a struct whose "ref" member is an accessor that
// reads its target, or undefined once the target is gone (the record itself, heap/weak_ref.h).

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/weak_ref.h"

namespace bw {
// Getter behind a weak reference's "ref" member (an accessor getter: self is the weak reference,
// the one argument the index, which must be "no index").
RValue& CWeakRef_RefGetter(CInstance* self, CInstance* other, RValue& result, int argc,
                                RValue** args);
}  // namespace bw

void weak_ref_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
