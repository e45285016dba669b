// Script skins (skeleton_skin.h). A skin made from several skins is owned by its object (owns 1)
// and freed with it; a skin of the skeleton data is only borrowed (owns 0).
#include "runner/sprite/skeleton_skin.h"

#include "runner/sprite/skeleton_kit_data.h"
#include "runner/value/heap/object_container.h"

CSkeletonSkin::CSkeletonSkin(bw::kit::Skin* skin, bool owns)
    : VxObjectBase(0, KIND_UNSET), skin(skin), owns(owns ? 1 : 0) {
  objectKind = OBJECT_KIND_SKELETON_SKIN;
  RegisterWithCollector();
}

CSkeletonSkin::~CSkeletonSkin() {
  if (owns != 0) delete skin;
  skin = nullptr;
}

void CSkeletonSkin::ReleaseAndDelete(bool keepMap) {
  VxObjectBase::ReleaseAndDelete(keepMap);
  delete this;
}

void CSkeletonSkin::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  VxObjectBase::ReleaseDeferred(keepMap, list);
  delete this;
}

void CSkeletonSkin::PrepareRelease() {
  VxObjectBase::PrepareRelease();
  if (owns != 0) {
    delete skin;
    skin = nullptr;
  }
}

void CSkeletonSkin::AddUse() {
  if (useCount++ == 0) bw::GlobalObjectContainer_Add(this);
}

void CSkeletonSkin::ReleaseUse() {
  if (useCount > 0 && --useCount == 0) bw::GlobalObjectContainer_Remove(this);
}
