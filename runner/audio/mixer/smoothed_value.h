#pragma once
// A value that approaches its target by a one-pole step once per frame: current follows target
// with a = exp(-2 pi 200 / 48,000), a 200 Hz corner at 48 kHz (time constant about 0.8 ms), so
// a step in the target is followed within a few milliseconds without a click. The constant does
// not follow the device rate. Written by the main thread (target), stepped by the mixing thread.
struct SmoothedValue {
  double target = 0;
  double b = 0;
  double a = 0;
  double current = 0;
  SmoothedValue();
  double Next() { return current = b * target + a * current; }
};
