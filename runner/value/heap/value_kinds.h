#pragma once
// A value's kind tag against its payload, for the copy and release paths' checks (BW_ASSERT):
// the kind is one of the kinds, a string value's record is alive (a count above 0, or kept for
// the run), an array value's record has its holder. A value whose tag and payload disagree (a
// cell written half, a record released under a value still holding it) would be copied or
// released as something it is not.

struct RValue;

namespace bw {

bool Value_KindMatchesPayload(const RValue* value);

}  // namespace bw
