#pragma once
// A parameter that moves to a new value in equal steps over a fixed number of frames, so an
// effect's parameter change never jumps (a jump in a gain or a filter coefficient is heard as a
// click). Owned by one effect and stepped by the mixing thread, one Next per frame.

struct ParamRamp {
  float target = 0, current = 0, step = 0;
  int frames_left = 0;
  // Frames per change (15 ms at 48 kHz).
  int length = 720;

  void Reset(float v) {
    target = current = v;
    step = 0;
    frames_left = 0;
  }
  void Set(float v) {
    frames_left = length;
    target = v;
    step = (v - current) / length;
  }
  float Next() {
    if (frames_left <= 0) {
      current = target;
      step = 0;
      frames_left = 0;
    } else {
      --frames_left;
      current += step;
    }
    return current;
  }
};
