// CInstance: construction, destruction and the collector's slots. The record is declared with
// the floors that read it (runner/base/instance.h); it is made and released here, beside what
// ties an instance to its object type, the collision trees, its physics body and its skeletons
// (instance_ties.h), which the construction and the release call directly.

#include "runner/base/instance.h"

#include "runner/base/frame_state.h"
#include "runner/instance/instance_ties.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/memory/invariant.h"

namespace bw {
namespace {

// Shared by every instance; made by the first instance and kept in the collector's held slot:
// between two rooms no instance may refer to it, and without a game's object container (which
// pins it once a game is loaded) nothing else does, so a collection then would free it under
// the next instance. Every pass marks it, a collection in steps included, which the store into
// a new instance (no barrier) relies on.
VxObjectBase* InstancePrototype() {
  VxObjectBase*& prototype = g_collectorHeld[kHeldInstancePrototype];
  if (!prototype) {
    prototype = Prototype_Create();
    prototype->className = "[[Instance]]";
  }
  return prototype;
}

void Detach(CInstance* inst) { Instance_DetachFromEverything(inst); }

}  // namespace
}  // namespace bw

CInstance::CInstance(float px, float py, int32_t newId, int32_t index, bool addToObjectLists)
    : VxObjectBase(bw::g_instanceVariableCount, KIND_UNSET) {
  creationStamp = bw::g_phaseCounter;
  instanceFlags = bw::INSTANCE_DRAWN_BY_SEQUENCE;
  layer = -1;
  collisionLink.Reset();
  bboxLink.Reset();
  iterLink.Reset();
  collisionStamp = -1;
  skeletonFrameCount = -1.0f;
  deferredDestroyFrame = -1;
  // Everything the object change below may read gets its construction value first.
  id = newId;
  objectIndex = 0;
  imageIndex = 0;
  imageSpeed = 1.0f;
  xscale = yscale = alpha = 1.0f;
  angle = 0;
  blend = 0xFFFFFF;
  x = xstart = xprevious = px;
  y = ystart = yprevious = py;
  direction = speed = friction = gravity = hspeed = vspeed = 0;
  gravityDirection = 270.0f;
  for (int32_t& a : alarms) a = -1;
  bboxLeft = bboxTop = bboxRight = bboxBottom = 0;

  bw::Instance_SetObjectIndex(this, index, addToObjectLists);

  imageIndex = 0;
  bboxLeft = bboxTop = bboxRight = bboxBottom = 0;

  objectKind = OBJECT_KIND_INSTANCE;
  RegisterWithCollector();
  prototype = bw::InstancePrototype();
}

CInstance::~CInstance() {
  bw::Detach(this);
  // A listing left behind is a node that names freed memory, walked by the next `with`.
  BW_ASSERT(objectListings == 0, "a destroyed instance is in no object's list");
  delete pathTimeline;
  pathTimeline = nullptr;
  sequenceInstance = nullptr;
  if (gcSlot >= 0) {
    if (bw::g_gc.table.slots) bw::Value_GCReleaseSlot(gcSlot);
    gcSlot = -1;
  }
}

void bw::Instance_ForgetPrototype() { g_collectorHeld[kHeldInstancePrototype] = nullptr; }

bool CInstance::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  bool marked = VxObjectBase::GCMarkTree(bits, bitCount);
  if (marked && sequenceInstance) bw::GC_MarkObject(sequenceInstance, false, this);
  return marked;
}

void CInstance::PrepareRelease() {
  bw::Detach(this);
  VxObjectBase::PrepareRelease();
}

void CInstance::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void CInstance::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}
