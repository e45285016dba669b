#include "runner/graphics/gpu_builtins.h"

#include "runner/graphics/lights.h"
#include "runner/graphics/matrix_builtins.h"

void GpuFunctions_Register() {
  MatrixBuiltins_Register();
  LightBuiltins_Register();
}
