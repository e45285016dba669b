#pragma once
// CDS_Array2D: the two-dimensional array of script values behind the ds_grid built-ins. Cell
// (x, y) is element x + width * y. Rectangles and disks are clipped to the grid and scanned with x
// as the outer loop.

#include <cstdint>

#include "runner/ds/ds_store.h"

namespace bw {
// Cell operations: 1 set, 2 add, 3 multiply; other codes do nothing.
void DsGrid_ApplyOp(int op, RValue* cell, const RValue* value);
}  // namespace bw

class CDS_Array2D {
 public:
  CDS_Array2D(int32_t width, int32_t height);
  ~CDS_Array2D();
  CDS_Array2D(const CDS_Array2D&) = delete;
  CDS_Array2D& operator=(const CDS_Array2D&) = delete;

  // Sizes whose cell count does not fit 32 bits give no cells (width and height still taken).
  void Reset(int32_t width, int32_t height);
  void Resize(int32_t width, int32_t height);
  void Copy(const CDS_Array2D* source);
  void Fill(const RValue* value);
  // Out of range prints the writing line with gridIndex.
  void ApplyAt(int32_t gridIndex, int op, int32_t x, int32_t y, const RValue* value);
  void ApplyRegion(int op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value);
  void ApplyDisk(int op, double x, double y, double r, const RValue* value);
  void ApplyGridRegion(int op, const CDS_Array2D* source, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, int32_t xpos, int32_t ypos);
  void RegionMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  void RegionMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  void RegionMean(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  void RegionSum(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  void DiskMax(RValue* result, double x, double y, double r) const;
  void DiskMin(RValue* result, double x, double y, double r) const;
  void DiskMean(RValue* result, double x, double y, double r) const;
  void DiskSum(RValue* result, double x, double y, double r) const;
  // 1 or 0; the x or -1; the y or -1 of the first cell equal to the value.
  void RegionValueExists(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
  void RegionValueX(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
  void RegionValueY(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value) const;
  void DiskValueExists(RValue* result, double x, double y, double r, const RValue* value) const;
  void DiskValueX(RValue* result, double x, double y, double r, const RValue* value) const;
  void DiskValueY(RValue* result, double x, double y, double r, const RValue* value) const;
  void SortByColumn(int32_t column, int sign);
  void Shuffle();

  char* WriteToText() const;
  bool ReadFromText(const char* text, bool legacy);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Contains(int32_t x, int32_t y) const {
    return cells_ != nullptr && static_cast<uint32_t>(x) < static_cast<uint32_t>(width_) &&
           static_cast<uint32_t>(y) < static_cast<uint32_t>(height_);
  }
  RValue* Cell(int32_t x, int32_t y) const { return &cells_[int64_t(x) + int64_t(width_) * y]; }
  // The store protocol into one cell.
  void StoreAt(int32_t x, int32_t y, const RValue* value);
  void GCMarkValues(VxObjectBase* by) const;
  DS_GCProxy* Proxy() const { return proxy_; }

 private:
  // what: 0 exists, 1 x, 2 y.
  void RegionValue(RValue* result, int what, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   const RValue* value) const;
  void DiskValue(RValue* result, int what, double x, double y, double r, const RValue* value) const;
  struct Area {
    int32_t x0, y0, x1, y1;
  };
  Area Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  Area DiskBox(double x, double y, double r) const;
  template <class Fn>
  void ForDisk(double x, double y, double r, Fn fn) const;
  void Best(RValue* result, const Area& a, bool disk, double x, double y, double r, bool max,
            const char* warning) const;

  RValue* cells_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  DS_GCProxy* proxy_ = nullptr;
};
