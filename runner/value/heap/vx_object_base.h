#pragma once
// The script object base, for the object class headers (methods, weak references, array holders,
// containers): VxObjectBase, its kinds and flags, and the collector list type of its release.

#include "runner/value/heap/vx_object.h"
