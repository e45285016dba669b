#pragma once
// The GPU family of built-ins: blending, depth, stencil, alpha test, fog, culling, colour write
// mask and the texture stages' sampling, the GPU state stack and ds_map snapshots, scissor,
// drawing depth and sprite culling, registered together with the matrix and light built-ins.

namespace bw {
void GpuFunctions_Register();


// Whether sprite drawing skips its culling against the view (gpu_set_sprite_cull off).
bool Graphics_SpriteCullingOff();

}  // namespace bw
