#pragma once
// Script vertex formats: elements added one after another, each with a type (1-4 floats, colour
// word, four unsigned bytes) and a usage (position, colour, normal, texture coordinate, ...),
// ended into a format whose id has bit 24 set. Ids count up and are never reused.

#include <cstdint>

constexpr uint32_t kVertexFormatIdBit = 0x1000000;

struct VertexFormatElement {
  int32_t offset;
  int32_t type;
  int32_t usage;
  uint32_t bit;
};

struct VertexFormatInput {
  int32_t usage;          // stands in for the semantic name
  int32_t semanticIndex;  // earlier elements of the same usage
  int32_t offset;
};

struct VertexFormat {
  uint32_t id = 0;
  int32_t elementCount = 0;
  VertexFormatElement elements[32] = {};
  VertexFormatInput inputs[32] = {};
  uint32_t elementMask = 0;
  int32_t stride = 0;
  uint32_t usageMask = 0;
};

namespace bw {
// The format of an id, or null; the last record found answers a repeated id at once.
VertexFormat* VertexFormat_Get(uint32_t id);
// Game end: every format released.
void VertexFormats_Free();
}  // namespace bw

class CInstance;
struct RValue;

namespace bw {

int32_t Graphics_VertexFormatElementSize(int32_t type);
int32_t Graphics_VertexFormatComponentCount(int32_t type);
int32_t Graphics_VertexFormatComponentSize(int32_t type);
bool Graphics_VertexFormatEqual(const VertexFormat& a, const VertexFormat& b);

// The built-ins of the formats ("Buffer.." group).
void Graphics_VertexFormatBuiltinsRegister();

// The builder the built-ins drive, for the runner's own use: a format of the given elements
// (types and usages as the custom add takes them); its id.
uint32_t Graphics_VertexFormatMake(const int32_t* types, const int32_t* usages, int32_t count);

void F_VertexFormatBegin(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatAddPosition(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatAddPosition3D(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatAddColour(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatAddNormal(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatAddTexcoord(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatAddCustom(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatEnd(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatDelete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_VertexFormatGetInfo(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

}  // namespace bw
