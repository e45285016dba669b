#pragma once
// The collector's colours, as its checks read them while a collection marks. An object the
// collection owns (in its slot range, made before it began, no older than the generation it
// collects, on its side of the nursery) is white until it is admitted to the work list, grey
// while it waits there, and black once it is stamped with the collection's cycle and its members
// are walked. The tri-colour rule the barrier keeps and the sweep relies on: no black object, and
// no object outside the collection, holds a white one; once the work list runs dry nothing is
// grey, so every white object is unreachable from what the collection walked.
//
// For BW_ASSERT alone: the answers walk what they check, and are true outside a marking phase.

class VxObjectBase;

namespace bw {

// Whether `object` is white in the collection marking now (false while none marks).
bool Value_GCIsWhite(const VxObjectBase* object);
// After a store of `stored` into `container`: false when the container is black, or outside the
// collection, and the stored object is still white.
bool Value_GCStoreKeptColours(const VxObjectBase* container, const VxObjectBase* stored);
// When the marking has run out of work: false when an object of the collection still waits, or a
// black struct or array holder holds a white object (its prototype, a member or an element).
bool Value_GCMarkLeftNoGreyOrHiddenWhite();

}  // namespace bw
