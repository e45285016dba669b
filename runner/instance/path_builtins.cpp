// The path built-ins: create, copy, edit, query and transform path assets.
#include "runner/instance/path_builtins.h"

#include "runner/value/memory/handle_type.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/base/path_asset.h"

namespace bw {
namespace {

// A path argument: strict reports an index outside the table, unranged does not, silent reports
// nothing at all.
int32_t PathArg(const RValue* args, int i) {
  // The check is against the slot count, so the index of a deleted path passes it and only the
  // later lookup finds nothing.
  return Arg_GetHandleInRange(args, i, bw::kHandlePath, PathAsset_Count(), nullptr, false, false);
}
int32_t PathArgUnranged(const RValue* args, int i) {
  return Arg_GetHandleInRange(args, i, bw::kHandlePath, PathAsset_Count(), nullptr, true, false);
}
int32_t PathArgSilent(const RValue* args, int i) {
  return Arg_GetHandleInRange(args, i, bw::kHandlePath, PathAsset_Count(), nullptr, true, true);
}
// Null therefore has two causes: an index outside the table, which the strict read reports, and an
// empty slot inside it, which passes without a report.
PathAsset* PathOf(const RValue* args, int i) { return PathAsset_Get(PathArg(args, i)); }

// A getter of a whole-path value, with -1 (or `missing`) for a missing path.
template <double (*Get)(const PathAsset&)>
void PathGetter(RValue& result, const RValue* args, double missing) {
  // The getter is a template argument, so each built-in gets its own version; integer values widen
  // to double on return.
  const PathAsset* p = PathOf(args, 0);
  Value_ResultSetReal(result, p != nullptr ? Get(*p) : missing);
}
double LengthOf(const PathAsset& p) { return p.GetLength(); }
double KindOf(const PathAsset& p) { return p.GetKind(); }
double ClosedOf(const PathAsset& p) { return p.IsClosed() ? 1 : 0; }
double PrecisionOf(const PathAsset& p) { return p.GetPrecision(); }
double CountOf(const PathAsset& p) { return p.GetPointCount(); }

enum class PointField { X, Y, Speed };
// Answers -1 for a missing path, but a point number outside an existing path gives the default
// point: point 99 of a short path has x 0 and speed 1.
void PointGetter(RValue& result, const RValue* args, PointField field) {
  const PathAsset* p = PathOf(args, 0);
  // Read before the path is tested, so a bad second argument is reported even when the path is
  // missing.
  const int32_t n = Arg_GetInt32(args, 1);
  if (p == nullptr) {
    Value_ResultSetReal(result, -1);
    return;
  }
  const PathAsset::Point& pt = p->GetPoint(n);
  Value_ResultSetReal(result, field == PointField::X ? pt.x : field == PointField::Y ? pt.y : pt.speed);
}

// Here the second argument is a fraction of the path's length, not a point number; GetPosition
// clamps it to 0..1, so 2 means the end point.
void PositionGetter(RValue& result, const RValue* args, PointField field) {
  const PathAsset* p = PathOf(args, 0);
  const float t = Arg_GetFloat(args, 1);
  if (p == nullptr) {
    Value_ResultSetReal(result, -1);
    return;
  }
  // GetPosition fills all three on every route, an empty path included, where x and y are 0 and
  // speed is 100.
  float x, y, speed;
  p->GetPosition(t, &x, &y, &speed);
  Value_ResultSetReal(result, field == PointField::X ? x : field == PointField::Y ? y : speed);
}

}  // namespace

void F_path_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The silent read lets a script probe an arbitrary number without raising an error.
  Value_ResultSetReal(result, Path_Exists(PathArgSilent(args, 0)) ? 1 : 0);
}
void F_path_get_name(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // No range report is wanted here, because a missing path already has an answer, "<undefined>".
  Base_ResultSetString(result, Path_GetName(PathArgUnranged(args, 0)));
}
void F_path_get_length(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PathGetter<LengthOf>(result, args, -1);
}
void F_path_get_kind(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PathGetter<KindOf>(result, args, -1);
}
void F_path_get_closed(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // A missing path counts as open, so the failure value is 0 where the other whole-path getters
  // use -1.
  PathGetter<ClosedOf>(result, args, 0);
}
void F_path_get_precision(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PathGetter<PrecisionOf>(result, args, -1);
}
void F_path_get_number(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PathGetter<CountOf>(result, args, -1);
}
void F_path_get_point_x(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PointGetter(result, args, PointField::X);
}
void F_path_get_point_y(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PointGetter(result, args, PointField::Y);
}
void F_path_get_point_speed(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PointGetter(result, args, PointField::Speed);
}
void F_path_get_x(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PositionGetter(result, args, PointField::X);
}
void F_path_get_y(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PositionGetter(result, args, PointField::Y);
}
void F_path_get_speed(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  PositionGetter(result, args, PointField::Speed);
}

// Setters leave the result untouched, and the new value is read even if the path is missing.
void F_path_set_kind(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const int32_t kind = Arg_GetInt32(args, 1);
  if (p != nullptr) p->SetKind(kind);
}
void F_path_set_closed(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const bool closed = Arg_GetBool(args, 1);
  if (p != nullptr) p->SetClosed(closed);
}
void F_path_set_precision(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const int32_t precision = Arg_GetInt32(args, 1);
  // Values outside 0..8 are clamped by the path: 20 is stored as 8 and -3 as 0.
  if (p != nullptr) p->SetPrecision(precision);
}

void F_path_add(RValue& result, CInstance*, CInstance*, int, RValue*) {
  // Gives a typed path reference, whereas duplicating gives a plain number; scripts can see the
  // difference in the value's kind.
  Value_ResultSetRef(result, bw::kHandlePath, Path_Add());
}

void F_path_duplicate(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t source = PathArg(args, 0);
  if (!Path_Exists(source)) {
    // The result is stored before the report, so a script that runs on with errors suppressed
    // reads 0.
    Value_ResultSetReal(result, 0);
    Runtime_ReportError("Trying to duplicate non-existing path.");
    return;
  }
  Value_ResultSetReal(result, Path_Duplicate(source));
}

void F_path_assign(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The destination is read first, so its range error comes before the source's.
  const int32_t destination = PathArg(args, 0);
  const int32_t source = PathArg(args, 1);
  // Assigning a path to itself has already been reported by the table when this second message is
  // raised.
  if (!Path_Assign(destination, source)) Runtime_ReportError("Error assigning a path.");
}

void F_path_append(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const PathAsset* source = PathOf(args, 1);
  if (p == nullptr) {
    Runtime_ReportError("Appending to non-existing path.");
    Runtime_ReportError("Appending a non-existing path.");
    return;
  }
  // A source index inside the table whose path was deleted appends nothing and raises no error.
  // The source may be the destination itself, which doubles its points.
  if (source != nullptr) p->Append(*source);
}

void F_path_delete(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = PathArg(args, 0);
  // Covers a slot that was already emptied, so deleting the same path twice reports an error the
  // second time.
  if (!Path_Exists(index)) {
    Value_ResultSetReal(result, 0);
    Runtime_ReportError("Trying to delete non-existing path.");
    return;
  }
  Value_ResultSetReal(result, Path_Delete(index) ? 1 : 0);
}

// The point edits read their numbers from the last argument to the first.
void F_path_add_point(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  // The order shows in error messages: if x and y are both bad, the report names argument 3, which
  // is y.
  const float speed = Arg_GetFloat(args, 3);
  const float y = Arg_GetFloat(args, 2);
  const float x = Arg_GetFloat(args, 1);
  if (p != nullptr) p->AddPoint(x, y, speed);
}
void F_path_insert_point(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const float speed = Arg_GetFloat(args, 4);
  const float y = Arg_GetFloat(args, 3);
  const float x = Arg_GetFloat(args, 2);
  const int32_t n = Arg_GetInt32(args, 1);
  // The path accepts n up to and including its count, so n = 3 on a three-point path appends.
  if (p != nullptr) p->InsertPoint(n, x, y, speed);
}
void F_path_change_point(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const float speed = Arg_GetFloat(args, 4);
  const float y = Arg_GetFloat(args, 3);
  const float x = Arg_GetFloat(args, 2);
  const int32_t n = Arg_GetInt32(args, 1);
  // Unlike inserting, n must name an existing point here; the count itself is ignored.
  if (p != nullptr) p->ChangePoint(n, x, y, speed);
}
void F_path_delete_point(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const int32_t n = Arg_GetInt32(args, 1);
  // A point number outside the path is ignored without an error.
  if (p != nullptr) p->DeletePoint(n);
}
void F_path_clear_points(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Only the points go; kind, closed flag and precision stay as set.
  if (PathAsset* p = PathOf(args, 0)) p->Clear();
}
void F_path_reverse(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (PathAsset* p = PathOf(args, 0)) p->Reverse();
}
void F_path_mirror(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (PathAsset* p = PathOf(args, 0)) p->Mirror();
}
void F_path_flip(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (PathAsset* p = PathOf(args, 0)) p->Flip();
}
void F_path_rotate(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  // The angle is in degrees and turns the points about the centre of their bounding box.
  const float angle = Arg_GetFloat(args, 1);
  if (p != nullptr) p->Rotate(angle);
}
void F_path_rescale(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const float sx = Arg_GetFloat(args, 1);
  const float sy = Arg_GetFloat(args, 2);
  // Scaling is about the box centre, so the path does not drift: a factor of 2 on x values 0 and
  // 10 gives -5 and 15.
  if (p != nullptr) p->Scale(sx, sy);
}
void F_path_shift(RValue&, CInstance*, CInstance*, int, RValue* args) {
  PathAsset* p = PathOf(args, 0);
  const float dx = Arg_GetFloat(args, 1);
  const float dy = Arg_GetFloat(args, 2);
  // The offsets are added to every control point; speeds are unchanged.
  if (p != nullptr) p->Shift(dx, dy);
}

}  // namespace bw
