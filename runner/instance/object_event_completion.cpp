// Connecting parents and completing the event maps after the objects chunk is read. All
// inheritance work happens here, once, so that dispatch finds any event with one map lookup.

#include <unordered_map>
#include <vector>

#include "platform/monotonic_clock.h"
#include "runner/instance/object_types.h"
#include "runner/instance/objects_chunk.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

constexpr int32_t kObjectEventCompletionCollisionType = 4;
constexpr int32_t kHighestParentIndex = 99999;

std::vector<ObjectAsset*> AllObjects() {
  std::vector<ObjectAsset*> all;
  Instance_ObjectTableForEach([](void* user, ObjectAsset* o) {
    static_cast<std::vector<ObjectAsset*>*>(user)->push_back(o);
  }, &all);
  return all;
}

void ConnectParents(const std::vector<ObjectAsset*>& all) {
  for (ObjectAsset* o : all) {
    o->parent = nullptr;
    if (o->parentIndex < 0 || o->parentIndex > kHighestParentIndex) continue;
    ObjectAsset* p = ObjectTable_Find(o->parentIndex);
    if (p == nullptr) continue;
    o->parent = p;
    p->children.Insert(o->index, o);
  }
}

// An object on a parent chain that loops back on itself, or null. Each object is walked once:
// a walk stops at an object an earlier walk cleared.
ObjectAsset* FindLoop(const std::vector<ObjectAsset*>& all) {
  std::unordered_map<const ObjectAsset*, size_t> walkOf;  // 0: cleared
  walkOf.reserve(all.size());
  for (size_t w = 0; w < all.size(); ++w) {
    const size_t stamp = w + 1;
    ObjectAsset* a = all[w];
    for (; a != nullptr; a = a->parent) {
      auto [it, fresh] = walkOf.try_emplace(a, stamp);
      if (fresh) continue;
      if (it->second == stamp) return a;  // met again on this walk
      break;                              // an earlier walk went on from here
    }
  }
  return nullptr;
}

void InheritEvents(ObjectAsset* o) {
  for (const ObjectAsset* a = o->parent; a != nullptr; a = a->parent) {
    for (int32_t i = 0; i < a->events.Capacity(); ++i) {
      const ObjectEventMap::Entry& e = a->events.At(i);
      if (e.hash > 0 && !o->events.Contains(e.key)) o->events.Insert(e.key, e.value);
    }
  }
}

struct ObjectEventCompletionFanOut {
  CEvent* event;
  ObjectAsset* target;
};

std::vector<ObjectAsset*> ChildrenOf(const ObjectAsset* o) {
  std::vector<ObjectAsset*> out;
  for (int32_t i = 0; i < o->children.Capacity(); ++i) {
    int64_t key;
    void* value;
    if (o->children.SlotAt(i, &key, &value)) out.push_back(static_cast<ObjectAsset*>(value));
  }
  return out;
}

// Gives `o` the event against every descendant of `target` that it has no collision event
// with yet; a descendant it already has one with keeps it, and so do that one's descendants.
void FanOutOver(ObjectAsset* o, CEvent* event, const ObjectAsset* target) {
  std::vector<ObjectAsset*> stack = ChildrenOf(target);
  std::vector<ObjectAsset*> order(stack.rbegin(), stack.rend());
  while (!order.empty()) {
    ObjectAsset* k = order.back();
    order.pop_back();
    const int64_t key = ObjectEventMap::Key(kObjectEventCompletionCollisionType, k->index);
    if (o->events.Contains(key)) continue;
    o->events.Insert(key, event);
    std::vector<ObjectAsset*> children = ChildrenOf(k);
    order.insert(order.end(), children.rbegin(), children.rend());
  }
}

void ProcessCollisions(ObjectAsset* o, std::vector<ObjectEventCompletionFanOut>& work) {
  work.clear();
  for (int32_t i = 0; i < o->events.Capacity(); ++i) {
    const ObjectEventMap::Entry& e = o->events.At(i);
    if (e.hash <= 0 || ObjectEventMap::KeyType(e.key) != kObjectEventCompletionCollisionType) continue;
    ObjectAsset* x = ObjectTable_Find(ObjectEventMap::KeySubtype(e.key));
    if (x != nullptr && x->children.Count() > 0) work.push_back({e.value, x});
  }
  for (const ObjectEventCompletionFanOut& f : work) FanOutOver(o, f.event, f.target);
  if (const ObjectAsset* p = o->parent) {
    for (int32_t i = 0; i < p->events.Capacity(); ++i) {
      const ObjectEventMap::Entry& e = p->events.At(i);
      if (e.hash <= 0 || ObjectEventMap::KeyType(e.key) != kObjectEventCompletionCollisionType) continue;
      if (!ObjectTable_Exists(ObjectEventMap::KeySubtype(e.key))) continue;
      if (!o->events.Contains(e.key)) o->events.Insert(e.key, e.value);
    }
  }
  o->flags |= OBJECT_EVENTS_FANNED_OUT;
}

// Ancestors first: an object takes its parent's fanned-out collision events.
void FanOutCollisions(ObjectAsset* o, std::vector<ObjectEventCompletionFanOut>& work) {
  std::vector<ObjectAsset*> chain;
  for (ObjectAsset* a = o; a != nullptr && (a->flags & OBJECT_EVENTS_FANNED_OUT) == 0;
       a = a->parent)
    chain.push_back(a);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) ProcessCollisions(*it, work);
}

}  // namespace

bool Instance_ObjectsConnectAndComplete(int32_t* loopingObject) {
  const std::vector<ObjectAsset*> all = AllObjects();
  ConnectParents(all);
  if (ObjectAsset* loop = FindLoop(all)) {
    if (loopingObject != nullptr) *loopingObject = loop->index;
    for (ObjectAsset* o : all) o->parent = nullptr;
    return false;
  }
  const int64_t start = Platform_TimeMicroseconds();
  for (ObjectAsset* o : all)
    if (o->parentIndex >= 0) InheritEvents(o);
  std::vector<ObjectEventCompletionFanOut> work;
  work.reserve(256);
  for (ObjectAsset* o : all) FanOutCollisions(o, work);
  Console_DebugPrintf("Collision Event time(microsecs)=%ld\n",
                           static_cast<long>(Platform_TimeMicroseconds() - start));
  return true;
}

}  // namespace bw
