#pragma once
// The sample format code for a sample layout (channel count, bytes per sample).

struct SampleFormatTable {
  // The format code, or -1 when the layout has none.
  static int Lookup(int channels, int bytes_per_sample);
};
