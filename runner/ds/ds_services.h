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
CDS_List* Ds_ListGet(int32_t index);  // reports "Data structure with index does not exist."
int32_t Ds_ListAllocIndex();
int32_t Ds_MapAllocIndex();
CDS_Dictionary* Ds_MapGet(int32_t index);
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
int32_t Ds_MapCreateFromTriples(int32_t count, ...);
int32_t Ds_MapCreateFromTripleList(int32_t count, va_list triples);
bool Ds_MapAddRealSafe(int32_t map, const char* key, double value);
bool Ds_MapAddBoolSafe(int32_t map, const char* key, bool value);
void Ds_MapDestroy(int32_t map);

// Map filling (the index must name a map the caller made).
bool Ds_MapAddString(int32_t map, const char* key, const char* value);
bool Ds_MapAddReal(int32_t map, const char* key, double value);
bool Ds_MapAddInt64(int32_t map, const char* key, int64_t value);
bool Ds_MapAddValue(int32_t map, const char* key, const RValue* value);

// The extension interface.
int32_t Ds_ListCreate();
void Ds_ListAddInt64(int32_t list, int64_t value);
void Ds_ListAddMap(int32_t list, int32_t map);
void Ds_ListClear(int32_t list);
void Ds_MapAddList(int32_t map, const char* key, int32_t list);
void Ds_MapClear(int32_t map);

// A new empty map in the first free slot; its index.
int32_t Ds_MapCreate();
}  // namespace bw
