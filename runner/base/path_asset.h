#pragma once
// Paths: the path record, as the path built-ins, the instance motion and the motion planners
// reach it, and the path table of slots with their names, filled from the PATH chunk. The
// record stands below the drawing, which draws it (Draw_PathDraw, runner/draw/path_draw.h).

#include <cstdint>
#include <vector>

// A path: control points, a kind (0 straight, 1 smooth), a closed flag and a precision (0..8,
// the subdivision depth of smooth corners). Every change recomputes the computed points with
// their cumulative lengths, from which positions along the path are interpolated.
class PathAsset {
 public:
  // Speed is a percentage: 100 is the path speed itself.
  struct Point {
    float x, y, speed;
  };
  // A point of the followed curve with the length of the curve from its first point.
  struct ComputedPoint {
    float x, y, speed, length;
  };

  std::vector<Point> points;  // control points
  std::vector<ComputedPoint> computed;
  int32_t kind = 0;
  bool closed = true;
  int32_t precision = 4;
  float length = 0;

  void Recompute();

  // Point edits; indices outside the list are ignored.
  int32_t AddPoint(float x, float y, float speed);
  void InsertPoint(int32_t index, float x, float y, float speed);
  void ChangePoint(int32_t index, float x, float y, float speed);
  void DeletePoint(int32_t index);
  // Drops every point; kind, closed and precision stay.
  void Clear();
  // Takes the source's kind, closed flag, precision and points.
  void Assign(const PathAsset& source);
  // Appends a copy of the source's points (the source may be this path).
  void Append(const PathAsset& source);
  void SetClosed(bool closed);
  void SetKind(int32_t kind);            // 0 or 1; anything else stores 0
  void SetPrecision(int32_t precision);  // cut into 0..8

  // Geometric edits about the centre of the control points' bounding box.
  void Shift(float dx, float dy);
  void GetCentre(float* x, float* y) const;  // (0, 0) without points
  void Flip();
  void Mirror();
  void Reverse();
  void Rotate(float degrees);
  void Scale(float xs, float ys);

  bool IsClosed() const { return closed; }
  int32_t GetKind() const { return kind; }
  int32_t GetPrecision() const { return precision; }
  int32_t GetPointCount() const;
  float GetLength() const { return length; }
  // Control point n; a shared default point (0, 0, speed 1) outside the list.
  const Point& GetPoint(int32_t index) const;
  // The position at a fraction of the length (clamped to 0..1); (0, 0) at speed 100 when the
  // path computes no point.
  void GetPosition(float fraction, float* x, float* y, float* speed) const;
  float GetX(float fraction) const;
  float GetY(float fraction) const;
  float GetSpeed(float fraction) const;
  // Frees both lists.
  void Free();
};

namespace bw {
// The path table: slots of paths with a parallel table of names. A slot may be empty.
int32_t Path_Add();
int32_t Path_Duplicate(int32_t index);
bool Path_Assign(int32_t target, int32_t source);
bool Path_Delete(int32_t index);
PathAsset* PathAsset_Get(int32_t index);
bool Path_Exists(int32_t index);
int32_t PathAsset_Count();  // slots, empty ones included
int32_t Path_CountExisting();
int32_t Path_Find(const char* name);
const char* Path_GetName(int32_t index);  // "<undefined>" for a missing path
void Path_ListIndices(std::vector<int32_t>& out);
// Frees every path and name and empties the table (before a load and at shutdown).
void Path_FreeAll();
// Forgets the table without freeing (start-up, when it holds nothing yet).
void Path_ResetTable();

class ChunkView;
// Reads the PATH chunk into the table; a damaged chunk throws GameDataError.
void Path_LoadChunk(const ChunkView& c);
// Enters a path the caller keeps owning (recomputed on entry); the table grows to hold index.
void Base_PathTablePut(int32_t index, PathAsset* path);  // test support
// Enters a named path that the table owns at index (growing the table).
void Base_PathTablePutNamed(int32_t index, const char* name, PathAsset* path);  // test support
}  // namespace bw
