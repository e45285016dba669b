// The sprite's collector proxy: it keeps the attached nine-slice object alive through
// collections and lets the collector free what the sprite no longer holds.

#include "runner/sprite/sprite_gc_proxy.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/gc.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"

namespace bw::sprite_gc_proxy_test {
namespace {

using SpriteProxy = sprite_test::SpriteTest;
using layer_test::RootedObjectContainer;

TEST_F(SpriteProxy, AnAttachedObjectLivesUntilTheSpriteLetsGo) {
  RootedObjectContainer container;
  GC_CollectAll();  // what earlier tests left behind
  CSprite* sprite = Sprite_Get(Sprite_AddNew());
  auto* first = new CNineSliceData();
  sprite->SetNineSliceObject(first);
  Sprite_GCProxy* proxy = sprite->scriptObject;
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->objectKind, OBJECT_KIND_CONTAINER);
  EXPECT_EQ(proxy->sprite, sprite);
  EXPECT_TRUE(container.Holds(proxy));
  EXPECT_FALSE(container.Holds(first)) << "kept through the proxy alone";
  const int32_t live = Value_GCLiveObjectCount();
  GC_CollectAll();
  EXPECT_EQ(Value_GCLiveObjectCount(), live) << "neither the proxy nor the object is freed";
  EXPECT_TRUE(testing_support::IsRegistered(first));

  auto* second = new CNineSliceData();
  sprite->SetNineSliceObject(second);
  EXPECT_EQ(sprite->scriptObject, proxy) << "one proxy per sprite";
  EXPECT_EQ(sprite->nineSlice, second);
  GC_CollectAll();
  EXPECT_EQ(Value_GCLiveObjectCount(), live) << "the replaced object is freed, the new one kept";
  EXPECT_TRUE(testing_support::IsRegistered(second));

  sprite->SetNineSliceObject(nullptr);
  EXPECT_EQ(sprite->scriptObject, nullptr);
  EXPECT_EQ(sprite->nineSlice, nullptr);
  EXPECT_EQ(proxy->sprite, nullptr) << "detached";
  EXPECT_FALSE(container.Holds(proxy));
  GC_CollectAll();
  EXPECT_EQ(Value_GCLiveObjectCount(), live - 2) << "the proxy and the object are freed";
}

TEST_F(SpriteProxy, DetachingNothingTouchesNoTable) {
  RootedObjectContainer container;
  GC_CollectAll();
  CSprite* sprite = Sprite_Get(Sprite_AddNew());
  const int32_t live = Value_GCLiveObjectCount();
  sprite->SetNineSliceObject(nullptr);
  EXPECT_EQ(sprite->scriptObject, nullptr);
  EXPECT_EQ(Value_GCLiveObjectCount(), live);
}

// With the collector switched off an attached or replaced object is never deleted under the
// scripts that hold it, and switching the collector back on does not free an attached one.
TEST_F(SpriteProxy, SwitchingTheCollectorOffDeletesNothingAndKeepsTheObjectSafe) {
  RootedObjectContainer container;
  GC_CollectAll();
  CSprite* sprite = Sprite_Get(Sprite_AddNew());
  const bool wasEnabled = Value_GCIsEnabled();
  Value_GCSetEnabled(false);
  auto* held = new CNineSliceData();
  sprite->SetNineSliceObject(held);
  sprite->SetNineSliceObject(held);  // the same object again
  EXPECT_TRUE(testing_support::IsRegistered(held));
  held->left = 3;
  auto* next = new CNineSliceData();
  sprite->SetNineSliceObject(next);
  EXPECT_TRUE(testing_support::IsRegistered(held)) << "a script may still hold it";
  EXPECT_EQ(held->left, 3);
  Value_GCSetEnabled(true);
  GC_CollectAll();
  EXPECT_TRUE(testing_support::IsRegistered(next)) << "the attached object survives";
  EXPECT_EQ(sprite->nineSlice, next);
  Value_GCSetEnabled(wasEnabled);
  sprite->SetNineSliceObject(nullptr);  // while the container that holds the proxy exists
}

}  // namespace
}  // namespace bw::sprite_gc_proxy_test
