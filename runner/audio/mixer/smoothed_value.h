#pragma once
// A value that approaches its target by a one-pole step once per frame.
struct SmoothedValue {
  double target = 0;
  double b = 0;
  double a = 0;
  double current = 0;
  SmoothedValue();
  double Next() { return current = b * target + a * current; }
};
