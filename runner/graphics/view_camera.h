#pragma once
// A camera: which part of the room a view shows and how. It holds a view rectangle in room
// pixels with an angle, the six matrices built from it (or set by scripts), what it follows with
// its borders and speed limits, and three optional scripts: run before a view is drawn, after
// it, and in place of following.
//
// Matrices are the graphics layer's (row-major, row vectors). The stored projection is
// unflipped; applying the camera hands the graphics layer the projection times diag(1, -1, 1, 1),
// so that room y grows downwards on the screen.

#include <cstdint>

#include "runner/graphics/matrix4.h"
#include "runner/value/heap/rvalue.h"

class Camera_GCProxy;

namespace bw {

struct ViewCamera {
  Camera_GCProxy* proxy;  // made when a struct or method script value is first stored
  Matrix4 projection, view, viewProjection;
  Matrix4 inverseProjection, inverseView, inverseViewProjection;
  float viewX, viewY, viewW, viewH;
  float speedX, speedY;  // largest move per follow step; negative: unlimited
  float borderX, borderY;
  float angle;     // degrees
  int32_t target;  // object index (below 100000), instance id (100000 and up), -1 nothing
  int32_t id;      // its slot in the registry
  RValue beginScript, endScript, updateScript;  // real -1: none
  bool is2D;
  bool dirty;           // rectangle or angle changed: rebuild the matrices before use
  bool roomCopy;        // cloned for a room being entered: dies with it
  bool persistentRoom;  // belongs to a persistent room that was left: survives its end

  ViewCamera() { Init(); }
  ViewCamera(const ViewCamera&) = delete;
  ViewCamera& operator=(const ViewCamera&) = delete;
  ~ViewCamera() { Release(); }

  // The initial state: identity matrices, zero rectangle, speeds and borders, no target, no
  // scripts, 2D and clean. Writes every field without releasing what was there.
  void Init();
  // Detaches and lets go of the proxy and releases the three script values (left undefined).
  void Release();
  int32_t GetId() const { return id; }

  // ---- script values (camera_scripts.cpp) ----
  // Each validates the value under the built-in's name ("%s :: invalid script reference"),
  // then stores it anyway.
  void SetBeginScript(const RValue& value);
  void SetEndScript(const RValue& value);
  void SetUpdateScript(const RValue& value);
  // The three values of another camera, stored as the setters store them but not validated
  // again (a room's clone must not report its asset camera's value once more).
  void CopyScriptsFrom(const ViewCamera& source);
  // Runs a script value with event_object reading this camera's id; false for the number -1
  // (camera_script_run.cpp).
  bool CallScript(const RValue& value);
  bool CallBeginScript() { return CallScript(beginScript); }
  bool CallEndScript() { return CallScript(endScript); }

  // ---- matrices (camera_matrices.cpp) ----
  // Store the matrix and recompute its inverse, the view-projection and its inverse and the 2D
  // flag; false when the view-projection cannot be inverted (a singular matrix's inverse is
  // left equal to the matrix).
  bool SetViewMat(const Matrix4& m);
  bool SetProjMat(const Matrix4& m);
  void UpdateIs2D();
  // View and projection looking at (cx, cy); both clear the dirty flag.
  void BuildOrtho(float cx, float cy);
  void BuildPerspective(float cx, float cy);
  // Builds around the rectangle's centre, perspective when the projection already divides by
  // depth (element (2,3) not 0), else orthographic.
  void RebuildFromRect();
  // Rebuilds when dirty, sets the renderer's visible area and hands view and flipped
  // projection to the graphics layer.
  void Apply();
  // The six matrices, rectangle and angle of another camera (no inversion, no flags).
  void CopyTransformsFrom(const ViewCamera& source);
  // The rectangle, speeds, borders and angle of another camera, and its view and projection
  // stored through the setters (inverses and the 2D flag recomputed).
  void CopyViewFrom(const ViewCamera& source);
  // The projection as applied: projection x diag(1, -1, 1, 1).
  void GetAppliedProjection(Matrix4* out) const;

  // ---- following (camera_follow.cpp) ----
  // Once per frame per visible view: the update script, or following the target within the
  // borders and speeds and inside the room; then a rebuild when still dirty.
  void Update();
};

}  // namespace bw
