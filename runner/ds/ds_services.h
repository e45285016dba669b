#pragma once
// What the rest of the runner and native extensions use of the containers without going through
// the built-in table: table access and allocation, usage counts, map filling under "DsMutex", and
// the list and map routines of the extension interface.

#include <cstdarg>
#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CDS_List;
class CDS_Dictionary;
class CDS_Array2D;
class CDS_Stack;
class CDS_Queue;
class CDS_Priority;

namespace bw {
// Table access and allocation.
CDS_List* DsList_Get(int32_t index);  // reports "Data structure with index does not exist."
int32_t DsList_AllocIndex();
int32_t DsMap_AllocIndex();
CDS_Dictionary* DsMap_Get(int32_t index);
CDS_Array2D** Ds_GetGridTable(int32_t* count);
CDS_Queue** Ds_GetQueueTable(int32_t* count);
CDS_Stack** Ds_GetStackTable(int32_t* count);
CDS_Priority** Ds_GetPriorityTable(int32_t* count);
int32_t Ds_GetListUsage(int32_t* highest, int32_t* length);
int32_t Ds_GetMapUsage(int32_t* highest, int32_t* length);
int32_t Ds_GetQueueUsage(int32_t* highest, int32_t* length);
int32_t Ds_GetGridUsage(int32_t* highest, int32_t* length);
int32_t Ds_GetPriorityUsage(int32_t* highest, int32_t* length);
int32_t Ds_GetStackUsage(int32_t* highest, int32_t* length);

// Maps of count triples {const char* key, double real, const char* text-or-null}; a repeated key
// keeps its first value. The index of the new map.
int32_t DsMap_CreateFromTriples(int32_t count, ...);
int32_t Ds_MapCreateFromTripleList(int32_t count, va_list triples);
bool DsMap_AddRealSafe(int32_t map, const char* key, double value);
bool DsMap_AddBoolSafe(int32_t map, const char* key, bool value);
void DsMap_Destroy(int32_t map);

// Map filling (the index must name a map the caller made).
bool DsMap_AddString(int32_t map, const char* key, const char* value);
bool DsMap_AddReal(int32_t map, const char* key, double value);
bool DsMap_AddInt64(int32_t map, const char* key, int64_t value);
bool DsMap_AddValue(int32_t map, const char* key, const RValue* value);

// The extension interface.
int32_t DsList_Create();
void DsList_AddInt64(int32_t list, int64_t value);
void DsList_AddMap(int32_t list, int32_t map);
void DsList_Clear(int32_t list);
void DsMap_AddList(int32_t map, const char* key, int32_t list);
void DsMap_Clear(int32_t map);

// A new empty map in the first free slot; its index.
int32_t Ds_MapCreate();
}  // namespace bw
