#pragma once
// Registration of the GPU family of built-ins: matrices and lights.

void GpuFunctions_Register();
