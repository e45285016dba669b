/*
 * Sets up, resets and garbage-marks evaluation nodes, and composes the local matrix stored in
 * them. A node gets its track and links only after construction, so marking has to cope with null
 * ones. The matrix function multiplies onto whatever its first argument already holds, so a plain
 * local transform needs an identity matrix there first.
 */
#include "runner/sequence/track_eval_node.h"

#include "runner/sequence/sequence_model.h"
#include "runner/value/heap/gc.h"

namespace bw {
void Sequence_TrackEvalNodeInstallAccessors(TrackEvalNode* node);  // track_eval_node_properties.cpp
}  // namespace bw

TrackEvalNode::TrackEvalNode() {
  objectKind = 18;
  bw::Sequence_TrackEvalNodeInstallAccessors(this);
  ResetValues();
}

// Leaves the track and the tree links alone, so it does not detach a node.
void TrackEvalNode::ResetValues() {
  matrix = Matrix4{};
  cachedHead = -1;
  valueFlags = 0;
  appliedOnceMask = setFlags = 0;
  posx = posy = rotation = 0;
  scalex = scaley = 1;
  for (int32_t i = 0; i < 4; ++i) colormultiply[i] = 1, coloradd[i] = 0;
  xorigin = yorigin = 0;
  gain = pitch = 1;
  falloffRef = 100, falloffMax = 10000, falloffFactor = 1;
  imageindex = 0, imagespeed = 1, imageTime = 0;
  spriteIndex = 0;
  textEffects = TextEffectRecord{};
}

bool TrackEvalNode::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  const auto mark = [this](VxObjectBase* o) {
    if (o != nullptr) bw::GC_MarkObject(o, false, this);
  };
  mark(track);
  if (track != nullptr && track->type == 7) mark(sequence);
  mark(next);
  mark(parent);
  mark(firstChild);
  return true;
}

// With origin 4, scale 2, no rotation and position 10, x = 5 gives (5 - 4) x 2 + 10 = 12, and the
// origin itself lands on the position.
void bw::Sequence_TrackEvalNodeBuildLocalMatrix(Matrix4* matrix, float posx, float posy, float scalex, float scaley,
                                    float rotation, float xorigin, float yorigin) {
  Matrix4 step, product;
  if (xorigin != 0 || yorigin != 0) {
    Graphics_MatrixBuildTranslation(&step, -xorigin, -yorigin, 0);
    Matrix_Multiply(&product, matrix, &step);
    *matrix = product;
  }
  Graphics_MatrixBuildScale(&step, scalex, scaley, 1);
  Matrix_Multiply(&product, matrix, &step);
  Matrix_BuildRotationZ(&step, rotation);
  Matrix_Multiply(matrix, &product, &step);
  Graphics_MatrixBuildTranslation(&step, posx, posy, 0);
  Matrix_Multiply(&product, matrix, &step);
  *matrix = product;
}
