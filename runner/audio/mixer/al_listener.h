#pragma once
// The one listener: the AL listener calls on the current context, the distance-model call, and
// the library's listener object whose values reach the context once per tick.

namespace bw {
void Audio_VxalListener3f(int code, float x, float y, float z);
void Audio_VxalListenerf(int code, float value);
void Audio_VxalListenerfv(int code, const float* values);
void Audio_VxalDistanceModel(int model);
}  // namespace bw

class ListenerState {
 public:
  void SetPosition(float x, float y, float z);
  void SetVelocity(float x, float y, float z);
  void SetOrientation(float ax, float ay, float az, float ux, float uy, float uz);
  float GetGain() const { return gain_; }
  void SetGain(float gain);
  // Position, velocity, forward vector and up vector.
  void GetData(float out[12]) const;
  // Copies the stored values into the current context.
  void Update();

 private:
  float position_[3] = {0, 0, 0};
  float velocity_[3] = {0, 0, 0};
  float orientation_[6] = {0, 0, 0, 0, 0, 0};
  float gain_ = 1.0f;
};

namespace bw {
// Logs a pending AL error with the step text; the library follows AL calls with it.
void AL_CheckError(const char* step, const char* routine);
}  // namespace bw
