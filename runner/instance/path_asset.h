#pragma once
// Paths: the path record, as the path built-ins and the instance motion reach it, and the path
// table of slots with their names.

#include <cstdint>
#include <vector>

// A path: control points, a kind (0 straight, 1 smooth), a closed flag and a precision (0..8,
// the subdivision depth of smooth corners). Every change recomputes the computed points with
// their cumulative lengths, from which positions along the path are interpolated.
class PathAsset {
 public:
  struct Point {
    float x, y, speed;
  };
  std::vector<Point> points;  // control points
  float GetLength() const;
  void GetPosition(float t, float* x, float* y, float* speedFactor) const;

  int32_t kind = 0;
  bool closed = false;
  int32_t precision = 4;
  std::vector<Point> computed;    // the path as drawn and followed
  std::vector<float> cumulative;  // length from the start to each computed point
  float length = 0;

  void Recompute();
  int32_t GetKind() const { return kind; }
  bool GetClosed() const { return closed; }
  int32_t GetPrecision() const { return precision; }
  int32_t GetCount() const { return static_cast<int32_t>(points.size()); }
  // Control point n; a shared default point (0, 0, speed 1) outside the path.
  const Point& GetPoint(int32_t n) const;
  void AddPoint(float x, float y, float speed);
  void InsertPoint(int32_t n, float x, float y, float speed);
  void ChangePoint(int32_t n, float x, float y, float speed);
  void DeletePoint(int32_t n);
  void ClearPoints();
  void Append(const PathAsset* other);
  void Reverse();
  void Mirror();
  void Flip();
  void Rotate(float degrees);
  void Scale(float sx, float sy);
  void Shift(float dx, float dy);
  void SetKind(int32_t k);
  void SetClosed(bool flag);
  void SetPrecision(int32_t p);
  // Takes the other path's points and settings (not its name).
  void CopyFrom(const PathAsset& other);
};
PathAsset* PathAsset_Get(int32_t index);
namespace bw {
// Enters a path the caller keeps owning (recomputed on entry); the table grows to hold index.
void PathTable_Put(int32_t index, PathAsset* path);  // test support
void PathTable_Clear();
}  // namespace bw
// The path table: slots of paths with a parallel table of names.
int32_t PathAsset_Count();
bool PathAsset_Exists(int32_t index);
const char* PathAsset_GetName(int32_t index);  // "<undefined>" for a missing path
int32_t PathAsset_FindByName(const char* name);
void PathAsset_ListIds(std::vector<int32_t>& out);
int32_t PathAsset_Add();
int32_t PathAsset_Duplicate(int32_t index);
bool PathAsset_Assign(int32_t destination, int32_t source);
bool PathAsset_Delete(int32_t index);
void PathTable_Reset();
// Empty the path table before a load and free it at shutdown.
void Paths_Init();
void Paths_Free();
namespace bw {
// Enters a named path that the table owns at index (growing the table); test support and the
// path chunk's reader.
void PathTable_PutNamed(int32_t index, const char* name, PathAsset* path);
}  // namespace bw
