#pragma once
// The game's shader table: one slot per shader asset of the game data, indexed by the shader
// value scripts hold. A slot may be empty. The SHDR reader fills it; it lives for the run.

#include <cstdint>
#include <memory>
#include <vector>

struct ShaderAsset;
namespace bw {
class ChunkView;
// The slots themselves (the reader and tests fill them).
std::vector<std::unique_ptr<ShaderAsset>>& Draw_ShaderAssets();

// Replaces the table with the chunk's shaders, each compiled when it is first asked for. A
// damaged chunk ends the load with the loader's error and leaves the table as it was.
bool Shader_LoadChunk(const bw::ChunkView& chunk);
// Null outside the table or for an empty slot. A shader of the chunk not compiled yet is
// compiled here, so every answer about it (compiled or not, its error, its uniforms and samplers)
// is the one a compile at load time would give.
ShaderAsset* Shader_Get(int32_t index);
// Neither compiles a shader.
bool Shader_Exists(int32_t index);
// "<undefined>" outside the table or for an empty slot.
const char* Shader_GetName(int32_t index);
// The first shader whose name is exactly the text (case-sensitive); -1 when none.
int32_t Shader_FindByName(const char* name);
// Appends the index of every shader present, in ascending order.
void Shader_ListIndices(std::vector<int32_t>& out);
}  // namespace bw
