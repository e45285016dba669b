#pragma once
// The sample format code for a sample layout (channel count, bytes per sample), -1 for none.
int SampleFormatTable_Lookup(int channels, int bytes_per_sample);
