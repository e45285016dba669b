#include "runner/instance/gesture_recognizer.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/ds/ds_services.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/instance/gesture_events.h"
#include "runner/input/gesture_settings.h"
#include "runner/input/input_state.h"
#include "runner/graphics/window_to_gui.h"
#include "runner/instance/event_lists.h"
#include "runner/input/room_coords.h"

namespace bw {
namespace {

constexpr int32_t kDevices = 10;
constexpr int32_t kRing = 64;
constexpr double kGestureRecognizerPi = 3.14159265358979323846;
constexpr double kDegPerRad = 57.295776;

struct Sample {
  int64_t time = 0;
  int32_t rawX = 0, rawY = 0;
  float x = 0, y = 0;  // inches
};

struct TouchTrack {
  int32_t device = 0;
  int32_t id = 0;
  Sample start;
  Sample samples[kRing];
  int32_t head = 0, tail = 0;  // head: next write; tail: oldest
  bool released = false;
  int64_t releaseTime = -1;

  void Add(const Sample& s) {
    samples[head] = s;
    head = (head + 1) % kRing;
    if (head == tail) tail = (tail + 1) % kRing;
  }
  int32_t Count() const { return (head - tail + kRing) % kRing; }
  // The sample `back` steps before the latest (0 = latest).
  const Sample& Latest(int32_t back = 0) const { return samples[(head - 1 - back + 2 * kRing) % kRing]; }
};

int32_t g_touchCounter = 0;
int32_t g_gestureCounter = 0;
int32_t g_gestureRecognizerObjectCount = -1;
std::vector<std::unique_ptr<TouchTrack>> g_touches;

GestureSettings& S() { return Input_GestureSettings(); }

bool Held(int32_t device) { return IO_MouseButtonDown(1, device); }
int32_t RawX(int32_t device) { return Input_PointerX(device); }
int32_t RawY(int32_t device) { return Input_PointerY(device); }

double Inches(int32_t dx, int32_t dy) {
  const double ix = dx / OS_GetDpiX(), iy = dy / OS_GetDpiY();
  return std::sqrt(ix * ix + iy * iy);
}

Sample MakeSample(int64_t now, int32_t device) {
  Sample s;
  s.time = now;
  s.rawX = RawX(device);
  s.rawY = RawY(device);
  s.x = static_cast<float>(s.rawX / OS_GetDpiX());
  s.y = static_cast<float>(s.rawY / OS_GetDpiY());
  return s;
}

TouchTrack* FindTouch(int32_t id) {
  for (auto& t : g_touches)
    if (t->id == id) return t.get();
  return nullptr;
}

void ToRoom(int32_t view, float x, float y, double* rx, double* ry) {
  int32_t ox = 0, oy = 0;
  if (view >= 0) Window_ToViewCoords(view, static_cast<int32_t>(x), static_cast<int32_t>(y), &ox, &oy);
  else Window_ToRoomCoords(static_cast<int32_t>(x), static_cast<int32_t>(y), &ox, &oy);
  *rx = ox;
  *ry = oy;
}
void ToGui(float x, float y, double* gx, double* gy) {
  float fx = 0, fy = 0;
  Graphics_GuiWindowToGui(x, y, &fx, &fy);
  *gx = fx;
  *gy = fy;
}

// The angle of the line from a to b, 0 straight down the y axis, growing towards negative x.
bool Angle(const Sample& a, const Sample& b, double* theta) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  if (!(len2 > 0)) return false;
  double t = std::acos(dy / std::sqrt(len2));
  if (dx < 0) t = 2 * kGestureRecognizerPi - t;
  *theta = t;
  return true;
}
double GestureRecognizerWrap(double d) {
  if (d > kGestureRecognizerPi) d -= 2 * kGestureRecognizerPi;
  if (d < -kGestureRecognizerPi) d += 2 * kGestureRecognizerPi;
  return d;
}

class CGesture {
 public:
  CGesture(int32_t kind, int64_t now) : id(g_gestureCounter++), kind(kind), startTime(now), lastUpdateTime(now) {}
  virtual ~CGesture() { Instance_GestureInstanceListFree(instances); }
  virtual void Update(int64_t now) = 0;
  virtual bool OwnsTouch(int32_t device) const = 0;
  virtual bool OwnsFinger(int32_t touchId) const = 0;
  virtual int32_t FingerCount() const = 0;

  int32_t id;
  int32_t kind;
  GestureInstanceList instances;
  int32_t state = 0;
  int64_t startTime;
  int64_t lastUpdateTime;
};

std::vector<std::unique_ptr<CGesture>> g_gestures;

void GestureRecognizerAppend(std::unique_ptr<CGesture> g) { g_gestures.push_back(std::move(g)); }

class CSingleFingerGesture : public CGesture {
 public:
  CSingleFingerGesture(int32_t kind, int64_t now, int32_t device, int32_t x, int32_t y)
      : CGesture(kind, now), device(device), curX(x), curY(y), prevX(x), prevY(y), startX(x), startY(y) {}
  bool OwnsTouch(int32_t d) const override { return d == device; }
  bool OwnsFinger(int32_t) const override { return false; }
  int32_t FingerCount() const override { return 1; }

  void TrackFinger() {
    if (!Held(device)) return;
    prevX = curX;
    prevY = curY;
    curX = RawX(device);
    curY = RawY(device);
    moveX = curX - prevX;
    moveY = curY - prevY;
    if (viewIndex == -1) viewIndex = Window_ViewAtPoint(curX, curY);
  }

  int32_t MakeEventMap(int32_t x, int32_t y, int32_t px, int32_t py) const {
    double rx, ry, rpx, rpy, gx, gy, gpx, gpy, gsx, gsy, vsx, vsy;
    ToRoom(viewIndex, x, y, &rx, &ry);
    ToRoom(viewIndex, px, py, &rpx, &rpy);
    ToGui(x, y, &gx, &gy);
    ToGui(px, py, &gpx, &gpy);
    ToGui(startX, startY, &gsx, &gsy);
    ToRoom(viewIndex, startX, startY, &vsx, &vsy);
    return DsMap_CreateFromTriples(
        20, "gesture", double(id), nullptr, "touch", double(device), nullptr, "posX", rx, nullptr, "posY", ry,
        nullptr, "rawposX", double(x), nullptr, "rawposY", double(y), nullptr, "guiposX", gx, nullptr, "guiposY",
        gy, nullptr, "diffX", rx - rpx, nullptr, "diffY", ry - rpy, nullptr, "rawdiffX", double(x - px), nullptr,
        "rawdiffY", double(y - py), nullptr, "guidiffX", gx - gpx, nullptr, "guidiffY", gy - gpy, nullptr,
        "rawstartposX", double(startX), nullptr, "rawstartposY", double(startY), nullptr, "guistartposX", gsx,
        nullptr, "guistartposY", gsy, nullptr, "viewstartposX", vsx, nullptr, "viewstartposY", vsy, nullptr);
  }
  // The event for `subtype` at a point, with the instances under it gathered afresh.
  int32_t QueueFresh(int32_t subtype, int32_t x, int32_t y, int32_t px, int32_t py) {
    Gesture_CollectInstances(13, subtype, x, y, instances, false);
    const int32_t map = MakeEventMap(x, y, px, py);
    Gesture_QueueEvent(subtype, map, &instances);
    return map;
  }
  bool Still() const { return Inches(moveX, moveY) <= S().dragDistance; }

  int32_t device;
  int32_t viewIndex = -1;
  int32_t curX, curY, prevX, prevY, startX, startY;
  int32_t moveX = 0, moveY = 0;
};

class CGestureDrag : public CSingleFingerGesture {
 public:
  using CSingleFingerGesture::CSingleFingerGesture;
  CGestureDrag(int64_t now, int32_t device, int32_t x, int32_t y) : CSingleFingerGesture(3, now, device, x, y) {}
  void Update(int64_t now) override {
    TrackFinger();
    if (state == 0) {
      for (int32_t s : {2, 3, 4, 5}) Gesture_CollectInstances(13, s, startX, startY, instances, s != 2);
      Gesture_QueueEvent(2, MakeEventMap(startX, startY, startX, startY), &instances);
      state = 1;
      return;
    }
    if (Held(device)) {
      if (curX != prevX || curY != prevY) Gesture_QueueEvent(3, MakeEventMap(curX, curY, prevX, prevY), &instances);
      return;
    }
    const double dt = static_cast<double>(now - lastUpdateTime) / 1000000.0;
    int32_t vx = 0, vy = 0;
    if (dt != 0) {
      vx = static_cast<int32_t>((curX - prevX) / dt);
      vy = static_cast<int32_t>((curY - prevY) / dt);
    }
    const bool flick = Inches(vx, vy) > S().flickSpeed;
    const int32_t map = MakeEventMap(curX, curY, prevX, prevY);
    DsMap_AddRealSafe(map, "isflick", flick ? 1 : 0);
    Gesture_QueueEvent(4, map, &instances);
    if (flick) {
      Gesture_CollectInstances(13, 5, curX, curY, instances, true);
      Gesture_QueueEvent(5, MakeEventMap(curX, curY, prevX, prevY), &instances);
    }
    state = -1;
  }
};

class CGestureTap : public CSingleFingerGesture {
 public:
  CGestureTap(int32_t kind, int64_t now, int32_t device, int32_t x, int32_t y)
      : CSingleFingerGesture(kind, now, device, x, y) {}
  void QueueTap(int32_t count) {
    const int32_t map = QueueFresh(0, curX, curY, prevX, prevY);
    DsMap_AddRealSafe(map, "tapcount", count);
  }
  void AddDoubleTap(int64_t now);
  void Update(int64_t now) override {
    TrackFinger();
    const bool held = Held(device);
    if (!S().tapCount) {
      if (now - startTime > S().doubleTapTime) {
        QueueTap(1);
        state = -1;
        return;
      }
      if (!held) return;
      if (Inches(curX - startX, curY - startY) < S().doubleTapDistance) AddDoubleTap(now);
      else QueueTap(1);
      state = -1;
      return;
    }
    if (state == 0) {
      tapCount = 1;
      QueueTap(1);
      startTime = now;
      state = 1;
    } else if (state == 1) {
      if (now - startTime > S().doubleTapTime) {
        state = -1;
      } else if (held) {
        if (Inches(curX - startX, curY - startY) < S().doubleTapDistance) {
          state = 2;
          startTime = now;
          if (tapCount == 1) AddDoubleTap(now);
        } else {
          state = -1;
        }
      }
    } else if (state == 2) {
      if (held) {
        if (now - startTime > S().dragTime || !Still()) {
          GestureRecognizerAppend(std::make_unique<CGestureDrag>(now, device, startX, startY));
          state = -1;
        }
      } else {
        ++tapCount;
        QueueTap(tapCount);
        startTime = now;
        state = 1;
      }
    }
  }
  int32_t tapCount = 0;
};

class CGestureDoubleTap : public CGestureTap {
 public:
  CGestureDoubleTap(int64_t now, int32_t device, int32_t x, int32_t y) : CGestureTap(2, now, device, x, y) {}
  void Update(int64_t now) override {
    TrackFinger();
    if (Held(device)) {
      if (now - startTime <= S().dragTime && Still()) return;
      if (!S().tapCount) {
        GestureRecognizerAppend(std::make_unique<CGestureDrag>(now, device, startX, startY));
        const int32_t map = QueueFresh(1, startX, startY, prevX, prevY);
        DsMap_AddRealSafe(map, "tapcount", 1);
      }
      state = -1;
      return;
    }
    QueueFresh(1, curX, curY, prevX, prevY);
    state = -1;
  }
};

void CGestureTap::AddDoubleTap(int64_t now) {
  GestureRecognizerAppend(std::make_unique<CGestureDoubleTap>(now, device, curX, curY));
}

class CGestureUnknown : public CSingleFingerGesture {
 public:
  CGestureUnknown(int64_t now, int32_t device, int32_t x, int32_t y) : CSingleFingerGesture(0, now, device, x, y) {}
  void Update(int64_t now) override {
    TrackFinger();
    if (Held(device)) {
      if (now - startTime <= S().dragTime && Still()) return;
      GestureRecognizerAppend(std::make_unique<CGestureDrag>(now, device, startX, startY));
    } else {
      auto tap = std::make_unique<CGestureTap>(1, now, device, curX, curY);
      tap->startX = startX;
      tap->startY = startY;
      tap->prevX = prevX;
      tap->prevY = prevY;
      GestureRecognizerAppend(std::move(tap));
    }
    state = -1;
  }
};

// Pinch and rotate: two touch records, followed by id.
class CTwoFingerGesture : public CGesture {
 public:
  CTwoFingerGesture(int32_t kind, int64_t now, int32_t a, int32_t b) : CGesture(kind, now), touch1(a), touch2(b) {}
  bool OwnsTouch(int32_t device) const override {
    const TouchTrack* a = FindTouch(touch1);
    const TouchTrack* b = FindTouch(touch2);
    return (a != nullptr && a->device == device) || (b != nullptr && b->device == device);
  }
  bool OwnsFinger(int32_t touchId) const override { return touchId == touch1 || touchId == touch2; }
  int32_t FingerCount() const override { return 2; }

  int32_t MakeMap(const char* const names[8], float cx, float cy, double v1, double v2) const {
    const TouchTrack* t[2] = {FindTouch(touch1), FindTouch(touch2)};
    double p[2][6] = {};
    for (int i = 0; i < 2; ++i) {
      if (t[i] == nullptr) continue;
      const Sample& s = t[i]->Latest();
      ToRoom(viewIndex, s.rawX, s.rawY, &p[i][0], &p[i][1]);
      p[i][2] = s.rawX;
      p[i][3] = s.rawY;
      ToGui(s.rawX, s.rawY, &p[i][4], &p[i][5]);
    }
    double mx, my, gx, gy;
    ToRoom(viewIndex, cx, cy, &mx, &my);
    ToGui(cx, cy, &gx, &gy);
    return DsMap_CreateFromTriples(
        23, "gesture", double(id), nullptr, "touch1", t[0] ? double(t[0]->device) : -1.0, nullptr, "touch2",
        t[1] ? double(t[1]->device) : -1.0, nullptr, "posX1", p[0][0], nullptr, "posY1", p[0][1], nullptr,
        "rawposX1", p[0][2], nullptr, "rawposY1", p[0][3], nullptr, "guiposX1", p[0][4], nullptr, "guiposY1",
        p[0][5], nullptr, "posX2", p[1][0], nullptr, "posY2", p[1][1], nullptr, "rawposX2", p[1][2], nullptr,
        "rawposY2", p[1][3], nullptr, "guiposX2", p[1][4], nullptr, "guiposY2", p[1][5], nullptr, names[0], mx,
        nullptr, names[1], my, nullptr, names[2], double(cx), nullptr, names[3], double(cy), nullptr,
        names[4], gx, nullptr, names[5], gy, nullptr, names[6], v1, nullptr, names[7],
        v2, nullptr);
  }
  bool Lifted(TouchTrack*& a, TouchTrack*& b) const {
    a = FindTouch(touch1);
    b = FindTouch(touch2);
    return a == nullptr || b == nullptr || a->released || b->released;
  }

  int32_t touch1, touch2;
  float cx = 0, cy = 0;
  int32_t viewIndex = -1;
};

const char* const kPinchKeys[8] = {"midpointX",    "midpointY",    "rawmidpointX",  "rawmidpointY",
                                   "guimidpointX", "guimidpointY", "relativescale", "absolutescale"};
const char* const kRotateKeys[8] = {"pivotX",    "pivotY",    "rawpivotX",     "rawpivotY",
                                    "guipivotX", "guipivotY", "relativeangle", "absoluteangle"};

class CGesturePinch : public CTwoFingerGesture {
 public:
  CGesturePinch(int64_t now, int32_t a, int32_t b) : CTwoFingerGesture(4, now, a, b) {}
  void Update(int64_t) override {
    TouchTrack *a, *b;
    const bool lifted = Lifted(a, b);
    if (state == 0) {
      if (a == nullptr || b == nullptr) {
        state = -1;
        return;
      }
      cx = (a->Latest().rawX + b->Latest().rawX) / 2.0f;
      cy = (a->Latest().rawY + b->Latest().rawY) / 2.0f;
      for (int32_t s : {7, 8, 6, 9})
        Gesture_CollectInstances(13, s, int32_t(cx), int32_t(cy), instances, s != 7);
      startDistance = previousDistance = Dist(*a, *b);
      viewIndex = Window_ViewAtPoint(int32_t(cx), int32_t(cy));
      Gesture_QueueEvent(6, MakeMap(kPinchKeys, cx, cy, 1, 1), &instances);
      state = 1;
      return;
    }
    if (lifted) {
      Gesture_QueueEvent(9, MakeMap(kPinchKeys, cx, cy, 1, 1), &instances);
      state = -1;
      return;
    }
    if (!Moved(*a) && !Moved(*b)) return;
    const float d = Dist(*a, *b);
    if (!(previousDistance > 0)) return;
    const double relative = d / previousDistance;
    const double absolute = startDistance == 0 ? 1.0 : d / startDistance;
    previousDistance = d;
    if (relative > 1) Gesture_QueueEvent(8, MakeMap(kPinchKeys, cx, cy, relative, absolute), &instances);
    else if (relative < 1) Gesture_QueueEvent(7, MakeMap(kPinchKeys, cx, cy, relative, absolute), &instances);
  }
  static bool Moved(const TouchTrack& t) {
    if (t.Count() < 2) return false;
    return t.Latest().rawX != t.Latest(1).rawX || t.Latest().rawY != t.Latest(1).rawY;
  }
  static float Dist(const TouchTrack& a, const TouchTrack& b) {
    const float dx = a.Latest().x - b.Latest().x, dy = a.Latest().y - b.Latest().y;
    return std::sqrt(dx * dx + dy * dy);
  }
  float startDistance = 0, previousDistance = 0;
};

class CGestureRotate : public CTwoFingerGesture {
 public:
  CGestureRotate(int64_t now, int32_t a, int32_t b) : CTwoFingerGesture(5, now, a, b) {}
  void Update(int64_t) override {
    TouchTrack *a, *b;
    const bool lifted = Lifted(a, b);
    if (state == 0) {
      if (a == nullptr || b == nullptr) {
        state = -1;
        return;
      }
      cx = (a->Latest().rawX + b->Latest().rawX) / 2.0f;
      cy = (a->Latest().rawY + b->Latest().rawY) / 2.0f;
      for (int32_t s : {11, 10, 12})
        Gesture_CollectInstances(13, s, int32_t(cx), int32_t(cy), instances, s != 11);
      double theta = 0;
      if (Angle(a->Latest(), b->Latest(), &theta)) startAngle = previousAngle = static_cast<float>(theta);
      viewIndex = Window_ViewAtPoint(int32_t(cx), int32_t(cy));
      Gesture_QueueEvent(10, MakeMap(kRotateKeys, cx, cy, 0, 0), &instances);
      state = 1;
      return;
    }
    if (lifted) {
      Gesture_QueueEvent(12, MakeMap(kRotateKeys, cx, cy, 0, accumulated * kDegPerRad), &instances);
      state = -1;
      return;
    }
    double theta = 0;
    if (!Angle(a->Latest(), b->Latest(), &theta) || static_cast<float>(theta) == previousAngle) return;
    const double delta = GestureRecognizerWrap(theta - previousAngle);
    accumulated += static_cast<float>(delta);
    previousAngle = static_cast<float>(theta);
    Gesture_QueueEvent(11, MakeMap(kRotateKeys, cx, cy, delta * kDegPerRad, accumulated * kDegPerRad), &instances);
  }
  float startAngle = 0, previousAngle = 0, accumulated = 0;
};

void TouchUpdate(int64_t now) {
  for (size_t i = 0; i < g_touches.size();) {
    TouchTrack& t = *g_touches[i];
    if (t.released) {
      g_touches.erase(g_touches.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (Held(t.device)) {
      t.Add(MakeSample(now, t.device));
    } else {
      t.released = true;
      t.releaseTime = now;
    }
    ++i;
  }
  for (int32_t d = 0; d < kDevices; ++d) {
    if (!Held(d)) continue;
    bool has = false;
    for (auto& t : g_touches) has = has || t->device == d;
    if (has) continue;
    auto t = std::make_unique<TouchTrack>();
    t->device = d;
    t->id = g_touchCounter++;
    t->Add(MakeSample(now, d));
    t->start = t->Latest();
    g_touches.push_back(std::move(t));
  }
}

// Whether the pair is already taken: `kind` uses both, or any two-finger gesture uses one.
bool PairTaken(int32_t kind, int32_t a, int32_t b) {
  for (auto& g : g_gestures) {
    if (g->FingerCount() != 2) continue;
    const bool oa = g->OwnsFinger(a), ob = g->OwnsFinger(b);
    if (oa && ob && g->kind == kind) return true;
    if (oa != ob) return true;
  }
  return false;
}

void DetectPinch(int64_t now) {
  const float towards = static_cast<float>(std::cos(S().pinchAngleTowards / kDegPerRad));
  const float away = static_cast<float>(-std::cos(S().pinchAngleAway / kDegPerRad));
  const float opposed = static_cast<float>(-std::cos(S().pinchOpposingAngle / kDegPerRad));
  for (size_t i = 0; i < g_touches.size(); ++i) {
    for (size_t j = i + 1; j < g_touches.size(); ++j) {
      const TouchTrack& a = *g_touches[i];
      const TouchTrack& b = *g_touches[j];
      if (a.released || b.released || PairTaken(4, a.id, b.id)) continue;
      const float dax = a.Latest().x - a.start.x, day = a.Latest().y - a.start.y;
      const float dbx = b.Latest().x - b.start.x, dby = b.Latest().y - b.start.y;
      const float la2 = dax * dax + day * day, lb2 = dbx * dbx + dby * dby;
      const float limit = S().pinchDistance * S().pinchDistance;
      if (!(la2 > limit || lb2 > limit)) continue;
      float nx = b.Latest().x - a.Latest().x, ny = b.Latest().y - a.Latest().y;
      const float nl = std::sqrt(nx * nx + ny * ny);
      if (nl > 0) {
        nx /= nl;
        ny /= nl;
      } else {
        nx = ny = 0;
      }
      const float la = std::sqrt(la2), lb = std::sqrt(lb2);
      const float max = la > 0 ? dax / la : 0, may = la > 0 ? day / la : 0;
      const float mbx = lb > 0 ? dbx / lb : 0, mby = lb > 0 ? dby / lb : 0;
      const float ka = max * nx + may * ny;
      const float kb = -(mbx * nx + mby * ny);
      const bool aTurns = ka > towards || ka < away;
      const bool bTurns = kb > towards || kb < away;
      bool ok;
      if (la >= 0.001f && lb >= 0.001f) ok = (max * mbx + may * mby) < opposed && (aTurns || bTurns);
      else if (lb < 0.001f) ok = aTurns;
      else ok = bTurns;
      if (ok) GestureRecognizerAppend(std::make_unique<CGesturePinch>(now, a.id, b.id));
    }
  }
}

void DetectRotate(int64_t now) {
  const int64_t window = now - S().rotateTime;
  const double limit = S().rotateAngle / kDegPerRad;
  for (size_t i = 0; i < g_touches.size(); ++i) {
    for (size_t j = i + 1; j < g_touches.size(); ++j) {
      const TouchTrack& a = *g_touches[i];
      const TouchTrack& b = *g_touches[j];
      if (a.released || b.released || PairTaken(5, a.id, b.id)) continue;
      int32_t ia = 0, ib = 0;  // steps back from the latest
      const int32_t na = a.Count(), nb = b.Count();
      double accumulated = 0, previous = 0;
      bool first = true;
      int64_t f = 0;
      while (true) {
        const Sample& sa = a.Latest(ia);
        const Sample& sb = b.Latest(ib);
        f = sa.time < sb.time ? sa.time : sb.time;
        if (sa.time < window && sb.time < window) break;
        double theta = 0;
        if (Angle(sa, sb, &theta)) {
          if (!first) {
            const double delta = GestureRecognizerWrap(theta - previous);
            if ((accumulated + delta) * accumulated < 0) break;
            accumulated += delta;
          }
          first = false;
          previous = theta;
        }
        const bool stepA = sa.time >= sb.time, stepB = sb.time >= sa.time;
        if ((stepA && ia + 1 >= na) || (stepB && ib + 1 >= nb)) break;
        ia += stepA;
        ib += stepB;
      }
      if (f <= window && std::fabs(accumulated) > limit)
        GestureRecognizerAppend(std::make_unique<CGestureRotate>(now, a.id, b.id));
    }
  }
}

bool AnyGestureEvent() {
  int32_t n = 0;
  for (int32_t s = 0; s <= 12; ++s) n += Instance_EventListCount(13, s) + Instance_EventListCount(13, s + 64);
  return n > 0;
}

}  // namespace
}  // namespace bw

void bw::Instance_GestureUpdateAt(int64_t now) {
  if (bw::g_gestureRecognizerObjectCount < 0) bw::g_gestureRecognizerObjectCount = bw::AnyGestureEvent() ? 1 : 0;
  if (bw::g_gestureRecognizerObjectCount == 0) return;
  Gesture_FreeEvents();
  bw::TouchUpdate(now);
  std::vector<size_t> finished;
  for (size_t i = 0; i < bw::g_gestures.size(); ++i) {
    bw::CGesture& g = *bw::g_gestures[i];
    g.Update(now);
    bw::g_gestures[i]->lastUpdateTime = now;
    if (bw::g_gestures[i]->state == -1) finished.push_back(i);
  }
  Gesture_DispatchEvents();
  for (size_t k = finished.size(); k-- > 0;)
    bw::g_gestures.erase(bw::g_gestures.begin() + static_cast<std::ptrdiff_t>(finished[k]));
  for (int32_t d = 0; d < bw::kDevices; ++d) {
    if (!bw::Held(d)) continue;
    bool owned = false;
    for (auto& g : bw::g_gestures) owned = owned || g->OwnsTouch(d);
    if (!owned) bw::GestureRecognizerAppend(std::make_unique<bw::CGestureUnknown>(now, d, bw::RawX(d), bw::RawY(d)));
  }
  bw::DetectPinch(now);
  bw::DetectRotate(now);
}

void bw::Instance_GestureResetForTests() {
  Gesture_Shutdown();
  bw::g_touches.clear();
  bw::g_gestureRecognizerObjectCount = -1;
}

void bw::Gesture_Update() { bw::Instance_GestureUpdateAt(Platform_TimeMicroseconds()); }

void bw::Gesture_Shutdown() {
  bw::g_gestures.clear();
  bw::Gesture_FreeEvents();
}
