/*
 * Exercises a 2D skeletal animation kit end to end: atlas and skeleton texts are parsed, a
 * skeleton is posed, and the resulting numbers are compared with values worked out by hand. Most
 * tests go through one loader, which builds the atlas first and then reads skeleton data that
 * points into it. Pose tests keep a fixed order: change local values or apply an animation, update
 * the world transforms, then read bones, vertices, bounds or clipped triangles. Shared state is
 * the global y direction, the atlas page hooks and the allocation counter fed by the replaced
 * global operator new, and tests that change these put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "runner/sprite/skeleton_kit.h"
#include "tests/fixtures/runner/sprite/skeleton_kit_test_texts.h"

// Counts allocations while a test asks, to prove that posing does not allocate.
namespace skeleton_kit_test {
// Grows only while the flag below is set and is not cleared by the operators, so a test has to
// zero it before it starts counting.
long g_countedAllocations = 0;
bool g_countAllocations = false;
}  // namespace skeleton_kit_test

// Replaces the global operator for the whole test program, so allocations made by the kit, the
// standard containers and gtest all pass through here. The default array form forwards to it as
// well.
void* operator new(std::size_t size) {
  if (skeleton_kit_test::g_countAllocations) ++skeleton_kit_test::g_countedAllocations;
  // malloc(0) may return null, which would be mistaken for exhausted memory and thrown as
  // bad_alloc; asking for one byte avoids that.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Reports failure by returning null instead of throwing, as callers of the nothrow form expect. It
// counts in the same way, so such allocations do not slip past the counter.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (skeleton_kit_test::g_countAllocations) ++skeleton_kit_test::g_countedAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
// Kept out of line so that the compiler pairs them with the operator new above.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// The size is not needed, because free finds the block by its pointer. Each delete form here must
// use free, since the matching new forms take their memory from malloc.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace skeleton_kit_test {

using namespace bw::kit;

// A parsed skeleton with its atlas; the page hook records every page path.
struct Loaded {
  // Declared before the data so that it is destroyed after it: members go in reverse order, and
  // region attachments in the data point at regions owned by this atlas.
  std::unique_ptr<Atlas> atlas;
  std::unique_ptr<SkeletonData> data;
  // Holds the atlas reader's message or the skeleton reader's, whichever step failed.
  std::string error;
};

// The page hooks are lambdas without captures, so they can reach only static storage. The list
// outlives a single test and has to be cleared before use.
std::vector<std::string>& PagePaths() {
  static std::vector<std::string> paths;
  return paths;
}

// Stops at the first step that fails and leaves data null with the reason in error. Callers
// therefore check data before using anything else. Both texts must end in a null character, as
// their lengths come from strlen.
Loaded Load(const char* json = bw::kit_test::kSkeletonText,
            const char* atlasText = bw::kit_test::kAtlasText) {
  Loaded loaded;
  // The "dir/" prefix is joined to page names to form the paths given to the page hook.
  loaded.atlas = Atlas::Create(atlasText, std::strlen(atlasText), "dir/", nullptr, &loaded.error);
  if (!loaded.atlas) return loaded;
  SkeletonJson reader(loaded.atlas.get());
  loaded.data = reader.ReadSkeletonData(json, std::strlen(json));
  // The reader is local to this function, so its message is copied out before it goes away.
  if (!loaded.data) loaded.error = reader.Error();
  return loaded;
}

class SkeletonKit : public ::testing::Test {
 protected:
  // The y direction is one static setting shared by all skeletons. Resetting it on both sides of a
  // test keeps a test that turns it on, or leaves early through a failed ASSERT, from changing the
  // results of the next one.
  void SetUp() override { Bone::SetYDown(false); }
  void TearDown() override { Bone::SetYDown(false); }
};

TEST_F(SkeletonKit, AtlasPagesAndRegionsAndPageHooks) {
  PagePaths().clear();
  static int disposed = 0;
  // A function's static is initialised just once per process, so the count is set back here for
  // runs that repeat the test.
  disposed = 0;
  // The hooks must be in place before the atlas is created, because the load hook runs for pages
  // during creation.
  Atlas_SetPageHooks({[](AtlasPage* page, const char* path) {
                        PagePaths().push_back(path);
                        page->rendererObject = page;
                      },
                      [](AtlasPage* page) {
                        ++disposed;
                        page->rendererObject = nullptr;
                      }});
  {
    // The inner block ends the atlas's life before the dispose count is checked; the two pages
    // then give a count of 2.
    std::string error;
    auto atlas = Atlas::Create(bw::kit_test::kAtlasText, std::strlen(bw::kit_test::kAtlasText),
                               "dir/", nullptr, &error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->pages[0]->name, "sheet.png");
    EXPECT_EQ(atlas->pages[0]->width, 64);
    EXPECT_EQ(atlas->pages[0]->height, 32);
    EXPECT_EQ(atlas->pages[0]->minFilter, AtlasFilter::Linear);
    EXPECT_EQ(atlas->pages[1]->name, "second.png");
    EXPECT_EQ(PagePaths(), (std::vector<std::string>{"dir/sheet.png", "dir/second.png"}));
    ASSERT_EQ(atlas->regions.size(), 3u);
    const AtlasRegion* body = atlas->FindRegion("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->page, atlas->pages[0].get());
    // Texture coordinates are page pixels divided by page size: the region spans 0 to 20 of 64
    // across, so u2 is 0.3125, and 0 to 10 of 32 down, so v2 is also 0.3125.
    EXPECT_FLOAT_EQ(body->u2, 20.0f / 64);
    EXPECT_FLOAT_EQ(body->v2, 10.0f / 32);
    // The text gives no untrimmed size for this region, so the original size falls back to the 20
    // of its bounds.
    EXPECT_EQ(body->originalWidth, 20);
    const AtlasRegion* arm = atlas->FindRegion("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_TRUE(arm->rotate);
    EXPECT_FLOAT_EQ(arm->u, 20.0f / 64);
    // The region is 10 x 10, so turning it leaves its extent on the page the same: x runs from 20
    // to 30. The mesh test below uses unequal sides, where the turn does show.
    EXPECT_FLOAT_EQ(arm->u2, 30.0f / 64);
    EXPECT_EQ(atlas->FindRegion("hat")->page, atlas->pages[1].get());
  }
  EXPECT_EQ(disposed, 2);
  // The hooks are global; clearing them keeps atlases made by later tests from calling into this
  // one.
  Atlas_SetPageHooks({});
}

TEST_F(SkeletonKit, OlderAtlasFieldsRead) {
  // Position and size stand in separate "xy" and "size" lines here, and trimming in "orig" and
  // "offset", instead of the combined "bounds" and "offsets".
  const char text[] =
      "page.png\nsize: 100,50\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: xy\n"
      "thing\n  rotate: false\n  xy: 10, 20\n  size: 30, 10\n  orig: 40, 12\n  offset: 2, 1\n"
      "  index: -1\n";
  std::string error;
  // sizeof counts the terminating null character, which is not part of the text, hence the minus
  // one.
  auto atlas = Atlas::Create(text, sizeof text - 1, "", nullptr, &error);
  ASSERT_TRUE(atlas) << error;
  const AtlasRegion* r = atlas->FindRegion("thing");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->x, 10);
  EXPECT_EQ(r->height, 10);
  EXPECT_EQ(r->originalWidth, 40);
  EXPECT_FLOAT_EQ(r->offsetX, 2);
  // The region starts 20 pixels down a page 50 high, giving 0.4.
  EXPECT_FLOAT_EQ(r->v, 20.0f / 50);
  EXPECT_EQ(atlas->pages[0]->uWrap, AtlasWrap::Repeat);
}

TEST_F(SkeletonKit, MeshTextureCoordinatesFollowARotatedTrimmedRegion) {
  // A 20 x 10 image trimmed to 12 x 6 (3 off the left, 1 off the bottom), stored turned.
  const char atlasText[] =
      "page.png\nsize: 64, 64\nimage\n  bounds: 0, 0, 12, 6\n  offsets: 3, 1, 20, 10\n"
      "  rotate: 90\n";
  // Image points at the trimmed rectangle's upper-left and lower-right corners.
  const char json[] = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
    "skins":[{"name":"default","attachments":{"s":{
      "m":{"type":"mesh","path":"image","uvs":[0.15,0.3, 0.75,0.9, 0,0],
           "vertices":[0,0, 1,0, 0,1],"triangles":[0,1,2]},
      "r":{"path":"image","width":20,"height":10}}}}]})";
  // The first mesh point is 0.15 * 20 = 3 from the left and 0.3 * 10 = 3 from the top, where the
  // top trim is 10 - 6 - 1 = 3. The second is at 15 and 9, which is 3 + 12 and 3 + 6. Both
  // therefore sit exactly on corners of the trimmed rectangle.
  Loaded l = Load(json, atlasText);
  ASSERT_TRUE(l.data) << l.error;
  const auto* mesh = static_cast<const MeshAttachment*>(l.data->defaultSkin->GetAttachment(0, "m"));
  const auto* region =
      static_cast<const RegionAttachment*>(l.data->defaultSkin->GetAttachment(0, "r"));
  // The same page places as the region's upper-left and lower-right corners.
  EXPECT_NEAR(mesh->uvs[0], region->uvs[2], 1e-6);
  EXPECT_NEAR(mesh->uvs[1], region->uvs[3], 1e-6);
  EXPECT_NEAR(mesh->uvs[2], region->uvs[6], 1e-6);
  EXPECT_NEAR(mesh->uvs[3], region->uvs[7], 1e-6);
  // The comparisons above would still hold if mesh and region shared the same error, so one corner
  // is also pinned to fixed values. Stored turned, the 12 x 6 piece covers 6 across and 12 down,
  // and the image's upper-left corner lands at the page position (0, 12).
  EXPECT_NEAR(mesh->uvs[0], 0, 1e-6);
  EXPECT_NEAR(mesh->uvs[1], 12.0f / 64, 1e-6);
}

TEST_F(SkeletonKit, SkeletonDataParses) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  const SkeletonData& d = *l.data;
  ASSERT_EQ(d.bones.size(), 3u);
  // Parents are direct pointers into the same bone list, so the arm's parent is the very object
  // stored at index 1.
  EXPECT_EQ(d.bones[2]->parent, d.bones[1].get());
  EXPECT_FLOAT_EQ(d.bones[1]->rotation, 90);
  ASSERT_EQ(d.slots.size(), 4u);
  EXPECT_EQ(d.FindSlot("armSlot")->index, 1);
  EXPECT_TRUE(d.FindSlot("armSlot")->hasDarkColor);
  // The dark colour "102030" has no alpha part; its middle pair, 0x20, is green.
  EXPECT_NEAR(d.FindSlot("armSlot")->darkColor.g, 0x20 / 255.0f, 1e-6);
  EXPECT_NEAR(d.FindSlot("bodySlot")->color.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(d.FindSlot("hitSlot")->blendMode, BlendMode::Additive);
  ASSERT_NE(d.defaultSkin, nullptr);
  EXPECT_EQ(d.defaultSkin->name, "default");
  EXPECT_NE(d.FindSkin("fancy"), nullptr);
  EXPECT_EQ(d.FindAnimation("walk"), d.animations[0].get());
  // No duration is written in the text; it comes from the last key, which is at time 1.
  EXPECT_FLOAT_EQ(d.FindAnimation("jump")->duration, 1);
  ASSERT_NE(d.FindEvent("step"), nullptr);
  EXPECT_EQ(d.FindEvent("step")->stringValue, "left");
  EXPECT_EQ(d.version, "4.0.64");

  const Attachment* body = d.defaultSkin->GetAttachment(0, "body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type, AttachmentType::Region);
  // This attachment names neither a type nor a path. It becomes a region, and its own name is used
  // to look up the atlas.
  EXPECT_EQ(static_cast<const RegionAttachment*>(body)->region, l.atlas->FindRegion("body"));
  const auto* mesh = static_cast<const MeshAttachment*>(d.defaultSkin->GetAttachment(1, "armMesh"));
  // The cast above is unchecked, so the type is asserted before any mesh field is read.
  ASSERT_EQ(mesh->type, AttachmentType::Mesh);
  // Counts floats, not points: four vertices with x and y make 8.
  EXPECT_EQ(mesh->worldVerticesLength, 8);
  EXPECT_EQ(mesh->triangles.size(), 6u);
  EXPECT_EQ(mesh->uvs.size(), 8u);
  EXPECT_EQ(d.defaultSkin->GetAttachment(2, "hit")->type, AttachmentType::BoundingBox);
  const auto* clip = static_cast<const ClippingAttachment*>(d.defaultSkin->GetAttachment(3, "clip"));
  EXPECT_EQ(clip->endSlot, d.FindSlot("clipSlot"));
  // Entries list every (slot, name) of a skin.
  EXPECT_EQ(d.defaultSkin->Entries().size(), 4u);
}

TEST_F(SkeletonKit, TextAfterTheTopLevelValueIsIgnored) {
  // The extra text starts straight after the closing brace and would be invalid JSON by itself, so
  // the reader has to stop once the top-level object is complete.
  std::string text = std::string(bw::kit_test::kSkeletonText) + "sheet.png\nsize: 1,1\n";
  Loaded l = Load(text.c_str());
  EXPECT_TRUE(l.data) << l.error;
}

TEST_F(SkeletonKit, SetupPoseWorldTransforms) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  skeleton.x = 100;
  skeleton.y = 50;
  // Setting x and y moves nothing until this call recomputes the bones' world values.
  skeleton.UpdateWorldTransform();
  const Bone& body = *skeleton.FindBone("body");
  const Bone& arm = *skeleton.FindBone("arm");
  // The body is 10 along the unturned root, so it stands at (100 + 10, 50). Its quarter turn makes
  // its own x axis point up, which is why a is 0 and c is 1.
  EXPECT_NEAR(body.worldX, 110, 1e-4);
  EXPECT_NEAR(body.worldY, 50, 1e-4);
  EXPECT_NEAR(body.a, 0, 1e-6);
  EXPECT_NEAR(body.c, 1, 1e-6);
  EXPECT_NEAR(body.GetWorldRotationX(), 90, 1e-4);
  EXPECT_NEAR(arm.worldX, 110, 1e-4);
  // The arm's local x of 5 runs along the body's upward axis, so it raises y from 50 to 55 and
  // leaves x at 110.
  EXPECT_NEAR(arm.worldY, 55, 1e-4);
  EXPECT_NEAR(arm.GetWorldScaleX(), 1, 1e-6);
  float lx, ly;
  // The point is 10 above the body, which in the turned frame is 10 along its x axis and 0 along
  // its y axis.
  body.WorldToLocal(110, 60, &lx, &ly);
  EXPECT_NEAR(lx, 10, 1e-4);
  EXPECT_NEAR(ly, 0, 1e-4);

  // The region's corners: 20 x 10 centred on the body bone, turned a quarter.
  const Slot& bodySlot = *skeleton.FindSlot("bodySlot");
  ASSERT_NE(bodySlot.attachment, nullptr);
  float quad[8];
  static_cast<RegionAttachment*>(bodySlot.attachment)->ComputeWorldVertices(body, quad, 0, 2);
  // A quarter turn maps local (x, y) to (-y, x). The lower-left corner (-10, -5) becomes (5, -10),
  // and adding the body's (110, 50) gives (115, 40). The other corners follow in the order upper
  // left, upper right, lower right.
  const float expectedQuad[8] = {115, 40, 105, 40, 105, 60, 115, 60};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(quad[i], expectedQuad[i], 1e-4) << i;
  // The mesh on the arm: local (10, 0) lands 10 above the arm.
  const Slot& armSlot = *skeleton.FindSlot("armSlot");
  float mesh[8];
  static_cast<MeshAttachment*>(armSlot.attachment)->ComputeWorldVertices(armSlot, 0, 8, mesh, 0, 2);
  EXPECT_NEAR(mesh[2], 110, 1e-4);
  EXPECT_NEAR(mesh[3], 65, 1e-4);

  // Y down: the same skeleton mirrored about its position.
  Bone::SetYDown(true);
  // The new direction takes effect only when transforms are recomputed. The body is level with the
  // skeleton's position and stays at 50, while the arm goes from 5 above to 5 below, at 45.
  skeleton.UpdateWorldTransform();
  EXPECT_NEAR(body.worldY, 50, 1e-4);
  EXPECT_NEAR(arm.worldY, 45, 1e-4);
  skeleton.scaleX = 2;
  skeleton.UpdateWorldTransform();
  // The scale applies to offsets inside the skeleton, not to its position: 100 + 2 * 10.
  EXPECT_NEAR(body.worldX, 120, 1e-4);
}

TEST_F(SkeletonKit, WeightedVerticesBlendTheirBones) {
  // Each weighted vertex is a bone count followed by bone index, x, y and weight for each bone.
  // The first has two bones at weight 0.5; the second has only bone 1, with the offset (5, 5).
  const char json[] = R"({"bones":[{"name":"root"},{"name":"b","parent":"root","x":10}],
    "slots":[{"name":"s","bone":"root","attachment":"box"}],
    "skins":[{"name":"default","attachments":{"s":{"box":{"type":"boundingbox","vertexCount":2,
      "vertices":[2, 0,0,0,0.5, 1,0,0,0.5,  1, 1,5,5,1]}}}}]})";
  Loaded l = Load(json);
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  skeleton.UpdateWorldTransform();
  const Slot& slot = *skeleton.slots[0];
  float out[4];
  static_cast<VertexAttachment*>(slot.attachment)->ComputeWorldVertices(slot, 0, 4, out, 0, 2);
  EXPECT_NEAR(out[0], 5, 1e-5);  // halfway between root (0) and b (10)
  EXPECT_NEAR(out[1], 0, 1e-5);
  // The second vertex hangs on b alone: b's x of 10 plus the offset of 5 gives 15, and y is 5.
  EXPECT_NEAR(out[2], 15, 1e-5);
  EXPECT_NEAR(out[3], 5, 1e-5);
}

TEST_F(SkeletonKit, IkConstraintsReachForTheirTarget) {
  // The chain's two bones of length 10 can reach 20, and the target is about 14.14 from its start,
  // so an exact hit is possible. The aim is 8 straight below the pointer.
  const char json[] = R"({"bones":[{"name":"root"},
      {"name":"upper","parent":"root","length":10},
      {"name":"lower","parent":"upper","x":10,"length":10},
      {"name":"hand","parent":"lower","x":10},
      {"name":"target","parent":"root","x":10,"y":10},
      {"name":"pointer","parent":"root","x":-5,"length":4},
      {"name":"aim","parent":"root","x":-5,"y":-8}],
    "ik":[{"name":"leg","bones":["upper","lower"],"target":"target"},
          {"name":"look","order":1,"bones":["pointer"],"target":"aim"}],
    "animations":{"off":{"ik":{"leg":[{"mix":0}]}}}})";
  Loaded l = Load(json);
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  for (bool yDown : {false, true}) {
    Bone::SetYDown(yDown);
    // A position away from the origin makes world and local coordinates differ, so mixing them up
    // in the solver would show.
    skeleton.x = 30;
    skeleton.y = 40;
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    const Bone& lower = *skeleton.FindBone("lower");
    const Bone& hand = *skeleton.FindBone("hand");
    const Bone& target = *skeleton.FindBone("target");
    // The two-bone chain's tip lands on the target, and the bone below the chain follows it.
    EXPECT_NEAR(lower.worldX + lower.a * 10, target.worldX, 1e-3) << yDown;
    EXPECT_NEAR(lower.worldY + lower.c * 10, target.worldY, 1e-3) << yDown;
    // The hand sits 10 along the lower bone, at its tip. It matches the target only if children
    // are recomputed after the constraint has turned their parents.
    EXPECT_NEAR(hand.worldX, target.worldX, 1e-3);
    EXPECT_NEAR(hand.worldY, target.worldY, 1e-3);
    // The one-bone constraint points its bone at the target.
    const Bone& pointer = *skeleton.FindBone("pointer");
    const Bone& aim = *skeleton.FindBone("aim");
    const float dx = aim.worldX - pointer.worldX, dy = aim.worldY - pointer.worldY;
    // The pair (a, c) is the direction of a bone's x axis in the world, so its angle can be
    // compared with that of the line to the target.
    EXPECT_NEAR(std::atan2(pointer.c, pointer.a), std::atan2(dy, dx), 1e-4);
  }
  // Keyed off, the chain keeps its setup pose.
  Bone::SetYDown(false);
  // The only key sets the mix of "leg" to 0. The pose is not reset after the loop, so the straight
  // result below also requires that the earlier solves left no trace in the bones' local values.
  l.data->FindAnimation("off")->Apply(skeleton, -1, 0, false, nullptr, 1, MixBlend::Setup,
                                      MixDirection::In);
  skeleton.x = skeleton.y = 0;
  skeleton.UpdateWorldTransform();
  // With the constraint off, the two lengths lie in a line along x: 10 + 10.
  EXPECT_NEAR(skeleton.FindBone("hand")->worldX, 20, 1e-4);
  EXPECT_NEAR(skeleton.FindBone("hand")->worldY, 0, 1e-4);
  ASSERT_NE(skeleton.FindIkConstraint("leg"), nullptr);
  EXPECT_FLOAT_EQ(skeleton.FindIkConstraint("leg")->mix, 0);
}

TEST_F(SkeletonKit, SkinChangesShowTheNewSkinsAttachments) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  Slot& bodySlot = *skeleton.FindSlot("bodySlot");
  Attachment* defaultBody = bodySlot.attachment;
  // An unknown name returns false and leaves the current skin, here none, as it was.
  EXPECT_FALSE(skeleton.SetSkinByName("nothing"));
  EXPECT_EQ(skeleton.skin, nullptr);
  ASSERT_TRUE(skeleton.SetSkinByName("fancy"));
  ASSERT_NE(bodySlot.attachment, nullptr);
  EXPECT_NE(bodySlot.attachment, defaultBody);
  // The new skin stores its attachment under the same name, "body", but with the path "hat", so
  // the slot's setup name finds a different picture.
  EXPECT_EQ(static_cast<RegionAttachment*>(bodySlot.attachment)->region->name, "hat");
  // Names missing from the skin fall back to the default skin.
  EXPECT_EQ(skeleton.GetAttachment(1, "armMesh"), l.data->defaultSkin->GetAttachment(1, "armMesh"));
  // An empty name hides the slot's attachment and counts as success. Going back to the setup pose
  // brings it back.
  EXPECT_TRUE(skeleton.SetAttachment("hitSlot", ""));
  EXPECT_EQ(skeleton.FindSlot("hitSlot")->attachment, nullptr);
  skeleton.SetSlotsToSetupPose();
  EXPECT_NE(skeleton.FindSlot("hitSlot")->attachment, nullptr);

  Skin combined("combined");
  combined.AddSkin(*l.data->FindSkin("fancy"));
  combined.AddSkin(*l.data->defaultSkin);
  // Both skins have an entry for slot 0 named "body", and the skin added later replaces the
  // earlier one. The total therefore stays at the default skin's four entries.
  EXPECT_EQ(combined.GetAttachment(0, "body"), l.data->defaultSkin->GetAttachment(0, "body"));
  EXPECT_EQ(combined.Entries().size(), 4u);
}

struct Notices {
  std::vector<std::pair<EventType, std::string>> list;
};

// Finds its list through the state's rendererObject, which must be set to a live Notices before
// any animation starts. An event notice is recorded as, for example, "walk:step:7"; other notices
// hold just the animation's name.
void Listen(AnimationState* state, EventType type, TrackEntry* entry, const Event* event) {
  auto* notices = static_cast<Notices*>(state->rendererObject);
  std::string what = entry && entry->animation ? entry->animation->name : "";
  if (event) what += ":" + event->data->name + ":" + std::to_string(event->intValue);
  notices->list.emplace_back(type, what);
}

int CountOf(const Notices& n, EventType type) {
  int count = 0;
  // The comparison yields 0 or 1, so adding it counts the matches.
  for (const auto& item : n.list) count += item.first == type;
  return count;
}

TEST_F(SkeletonKit, AnimationAppliesKeysAndCurves) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  const Animation& jump = *l.data->FindAnimation("jump");
  // Key values are relative to the setup pose: the body's setup rotation of 90 plus the key's -90
  // gives 0.
  jump.Apply(skeleton, -1, 0.5f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
  EXPECT_NEAR(skeleton.FindBone("body")->rotation, 0, 1e-4);
  // Ease in and out: halfway at half time, below the straight line at a quarter.
  EXPECT_NEAR(skeleton.FindBone("root")->y, 50, 0.5);
  jump.Apply(skeleton, -1, 0.25f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
  // A straight line would give 25 at this time. The curve's handles, (0.25, 0) and (0.75, 100),
  // hold the value to about 18.
  EXPECT_LT(skeleton.FindBone("root")->y, 20);
  EXPECT_GT(skeleton.FindBone("root")->y, 0);
  // Stepped colour: the first key's alpha holds until the next key.
  EXPECT_FLOAT_EQ(skeleton.FindSlot("bodySlot")->color.a, 0);
  // The second colour key is at time 1, so this is the first moment at which the alpha changes.
  jump.Apply(skeleton, -1, 1, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
  EXPECT_FLOAT_EQ(skeleton.FindSlot("bodySlot")->color.a, 1);
  // Attachment key of none at 0.5, deform and draw order from 0.
  EXPECT_EQ(skeleton.FindSlot("hitSlot")->attachment, nullptr);
  const Slot& armSlot = *skeleton.FindSlot("armSlot");
  ASSERT_EQ(armSlot.deform.size(), 8u);
  // For a mesh without weights the deform list holds whole positions, not differences. The key's
  // offsets 1 and 2 are added to the first vertex (0, 0), and the unkeyed floats keep their setup
  // values, such as the 10 at index 2.
  EXPECT_FLOAT_EQ(armSlot.deform[0], 1);
  EXPECT_FLOAT_EQ(armSlot.deform[1], 2);
  EXPECT_FLOAT_EQ(armSlot.deform[2], 10);
  // The key moves "bodySlot" one place back, from 0 to 1, and "armSlot" fills the free place.
  EXPECT_EQ(skeleton.drawOrder[0]->data.name, "armSlot");
  EXPECT_EQ(skeleton.drawOrder[1]->data.name, "bodySlot");
  skeleton.SetToSetupPose();
  EXPECT_EQ(skeleton.drawOrder[0]->data.name, "bodySlot");
  EXPECT_NE(skeleton.FindSlot("hitSlot")->attachment, nullptr);
}

TEST_F(SkeletonKit, AnimationStateMixesBetweenAnimations) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  AnimationStateData stateData(*l.data);
  EXPECT_FALSE(stateData.SetMix("walk", "nothing", 1));
  ASSERT_TRUE(stateData.SetMix("walk", "jump", 0.5f));
  // Mix times belong to a direction. Only walk to jump was set, so jump to walk still gives the
  // default of 0.
  EXPECT_FLOAT_EQ(stateData.GetMix(l.data->FindAnimation("jump"), l.data->FindAnimation("walk")), 0);
  AnimationState state(stateData);
  Notices notices;
  // Set before the first animation, because the listener reads it as soon as a start is reported.
  state.rendererObject = &notices;
  state.SetListener(Listen);
  const Bone& body = *skeleton.FindBone("body");

  ASSERT_NE(state.SetAnimation(0, "walk", true), nullptr);
  state.Update(0.5f);
  state.Apply(skeleton);
  // Halfway through walk's turn from 0 to 90 the key value is 45, added to the setup rotation of
  // 90.
  EXPECT_NEAR(body.rotation, 90 + 45, 1e-3);

  TrackEntry* jump = state.SetAnimation(0, "jump", false);
  ASSERT_NE(jump, nullptr);
  EXPECT_FLOAT_EQ(jump->mixDuration, 0.5f);
  ASSERT_EQ(jump->mixingFrom, state.GetCurrent(0)->mixingFrom);
  state.Update(0.25f);
  state.Apply(skeleton);
  // Halfway through the mix: walk (at 0.75 s, 157.5) and jump (0) meet halfway.
  EXPECT_NEAR(body.rotation, 157.5f / 2, 1e-2);
  EXPECT_NEAR(jump->mixTime, 0.25f, 1e-6);

  // This brings the mix time to 0.55, past its duration of 0.5. The small step after it lets the
  // state drop the old entry, so mixingFrom is checked only after both.
  state.Update(0.3f);
  state.Apply(skeleton);
  state.Update(0.01f);
  state.Apply(skeleton);
  EXPECT_EQ(jump->mixingFrom, nullptr);
  EXPECT_NEAR(body.rotation, 0, 1e-3);
  // Both animations started, but only walk was interrupted and ended; jump is still the current
  // entry.
  EXPECT_EQ(CountOf(notices, EventType::Start), 2);
  EXPECT_EQ(CountOf(notices, EventType::Interrupt), 1);
  EXPECT_EQ(CountOf(notices, EventType::End), 1);
}

TEST_F(SkeletonKit, RotationsMixTheShortWayRound) {
  const char json[] = R"({"bones":[{"name":"root"}],"animations":{
    "a":{"bones":{"root":{"rotate":[{"value":170}]}}},
    "b":{"bones":{"root":{"rotate":[{"value":-170}]}}}}})";
  Loaded l = Load(json);
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  AnimationStateData stateData(*l.data);
  // Applies to pairs without a mix time of their own, so the change from a to b takes one second.
  stateData.defaultMix = 1;
  AnimationState state(stateData);
  state.SetAnimation(0, "a", true);
  state.Update(0.1f);
  state.Apply(skeleton);
  state.SetAnimation(0, "b", true);
  // Through 180 (20 degrees), not back through 0 (340 degrees).
  const float expected[] = {175, 180, 185};
  for (float e : expected) {
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.bones[0]->rotation, e, 1e-3);
  }
}

TEST_F(SkeletonKit, AnimationStateFiresEventsAndCompletes) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  AnimationStateData stateData(*l.data);
  AnimationState state(stateData);
  Notices notices;
  state.rendererObject = &notices;
  state.SetListener(Listen);
  state.SetAnimation(0, "walk", true);
  state.Update(0.4f);
  state.Apply(skeleton);
  EXPECT_EQ(CountOf(notices, EventType::Event), 0);
  state.Update(0.2f);
  state.Apply(skeleton);
  ASSERT_EQ(CountOf(notices, EventType::Event), 1);
  // The key gives only a time and a name, so the 7 comes from the event's own definition.
  EXPECT_EQ(notices.list.back().second, "walk:step:7");
  EXPECT_EQ(CountOf(notices, EventType::Complete), 0);
  // Past the end of the first loop: complete, and the event again in the second loop.
  state.Update(0.5f);
  state.Apply(skeleton);
  EXPECT_EQ(CountOf(notices, EventType::Complete), 1);
  EXPECT_EQ(CountOf(notices, EventType::Event), 1);
  // Track time is now 1.6, which is 0.6 into the second loop and again past the event at 0.5.
  // After the previous step it was only 0.1 into that loop.
  state.Update(0.5f);
  state.Apply(skeleton);
  EXPECT_EQ(CountOf(notices, EventType::Event), 2);

  // A non-looping entry completes once and is finished.
  TrackEntry* jump = state.SetAnimation(0, "jump", false);
  state.Update(1.5f);
  state.Apply(skeleton);
  EXPECT_TRUE(jump->IsComplete());
  // Track time has run to 1.5, but without looping the animation time is held at the duration of
  // 1.
  EXPECT_FLOAT_EQ(jump->GetAnimationTime(), 1);

  // Empty animation and clearing a track.
  ASSERT_NE(state.SetEmptyAnimation(0, 0), nullptr);
  EXPECT_EQ(state.GetCurrent(0)->animation, AnimationState::EmptyAnimation());
  state.ClearTrack(0);
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  state.ClearTrack(7);  // beyond the tracks: nothing
  // Clearing empties a track but keeps its place, so the count gives the places in use so far and
  // not the tracks that are playing. Clearing track 7 does not add places either.
  EXPECT_EQ(state.TrackCount(), 1);
}

TEST_F(SkeletonKit, QueuedAnimationStartsAfterTheCurrentOne) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  AnimationStateData stateData(*l.data);
  AnimationState state(stateData);
  state.SetAnimation(1, "jump", false);
  TrackEntry* walk = state.AddAnimation(1, "walk", true, 0);
  ASSERT_NE(walk, nullptr);
  // A delay of 0 asks for the moment the previous entry is over: jump's duration of 1, less a mix
  // time of 0.
  EXPECT_FLOAT_EQ(walk->delay, 1);
  // Using track 1 directly also creates the empty track 0 below it.
  EXPECT_EQ(state.TrackCount(), 2);
  state.Update(0.5f);
  state.Apply(skeleton);
  EXPECT_EQ(state.GetCurrent(1)->animation->name, "jump");
  state.Update(0.6f);
  state.Apply(skeleton);
  // The switch happens on the update after the applied time passed the delay.
  state.Update(0.01f);
  state.Apply(skeleton);
  EXPECT_EQ(state.GetCurrent(1), walk);
  // Time beyond the delay is carried over to the new entry: 0.5 + 0.6 + 0.01 - 1 = 0.11.
  EXPECT_NEAR(walk->trackTime, 0.11f, 1e-4);
  EXPECT_EQ(state.AddAnimation(0, "nothing", true, 0), nullptr);
}

TEST_F(SkeletonKit, BoundsAnswerPointsSegmentsAndBox) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  skeleton.x = 100;
  skeleton.y = 50;
  skeleton.UpdateWorldTransform();
  SkeletonBounds bounds;
  // Bounds are taken from the bones' world values, so the transforms have to be updated first.
  bounds.Update(skeleton, true);
  ASSERT_EQ(bounds.Count(), 1);
  EXPECT_EQ(bounds.GetBoundingBox(0)->name, "hit");
  // Counts floats: four corners with x and y each.
  EXPECT_EQ(bounds.GetPolygon(0).count, 8);
  // The box reaches 5 to each side of the skeleton's position (100, 50).
  EXPECT_FLOAT_EQ(bounds.minX, 95);
  EXPECT_FLOAT_EQ(bounds.maxY, 55);
  EXPECT_TRUE(bounds.AabbContainsPoint(100, 50));
  // The point check uses only x1 and y1. The segment check asks whether an edge is crossed: the
  // line from (92, 44) to (108, 56) meets the left edge at y 46.25 and the right one at 53.75.
  struct Case {
    float x1, y1, x2, y2;
    bool point, segment;
  } cases[] = {
      {100, 50, 100, 50, true, false},   // a point inside (segment of no length)
      {90, 50, 110, 50, false, true},    // crossing
      {92, 44, 108, 56, false, true},    // across two edges
      {0, 0, 10, 10, false, false},      // far away
      {96, 54, 97, 53, true, false},     // wholly inside: no edge crossed
      {80, 40, 90, 40, false, false},    // beside
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bounds.ContainsPoint(c.x1, c.y1) != nullptr, c.point) << c.x1 << "," << c.y1;
    EXPECT_EQ(bounds.IntersectsSegment(c.x1, c.y1, c.x2, c.y2) != nullptr, c.segment)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
  // Hidden bounding box: no polygons.
  skeleton.SetAttachment("hitSlot", "");
  // Results are kept from the last update, so hiding the attachment shows only after another one.
  bounds.Update(skeleton, true);
  EXPECT_EQ(bounds.Count(), 0);
  EXPECT_EQ(bounds.ContainsPoint(100, 50), nullptr);
  EXPECT_EQ(bounds.IntersectsSegment(90, 50, 110, 50), nullptr);
}

TEST_F(SkeletonKit, ClippingCutsTrianglesAndKeepsTextureCoordinates) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  skeleton.UpdateWorldTransform();
  Slot& clipSlot = *skeleton.FindSlot("clipSlot");
  SkeletonClipping clipper;
  ASSERT_EQ(clipper.ClipStart(clipSlot, static_cast<ClippingAttachment*>(clipSlot.attachment)), 1);
  EXPECT_TRUE(clipper.IsClipping());
  // A triangle inside the clipping triangle is kept whole.
  const float inside[6] = {10, 10, 20, 10, 10, 20};
  const float uv[6] = {0, 0, 1, 0, 0, 1};
  const uint16_t tri[3] = {0, 1, 2};
  clipper.ClipTriangles(inside, 6, tri, 3, uv, 2);
  // Compared exactly, not within a tolerance: vertices of a triangle wholly inside come through
  // unchanged.
  EXPECT_EQ(clipper.clippedVertices, std::vector<float>(inside, inside + 6));
  EXPECT_EQ(clipper.clippedTriangles.size(), 3u);
  // A square straddling the hypotenuse x + y = 100 keeps only the part below it.
  const float square[8] = {40, 40, 80, 40, 80, 80, 40, 80};
  const float squareUV[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
  clipper.ClipTriangles(square, 8, quad, 6, squareUV, 2);
  ASSERT_FALSE(clipper.clippedTriangles.empty());
  ASSERT_EQ(clipper.clippedVertices.size(), clipper.clippedUVs.size());
  // Only the corner (40, 40) is below the line; the rest of the outline is cut at (60, 40) and
  // (40, 60). At (60, 40) the texture u is (60 - 40) / 40 = 0.5.
  for (size_t i = 0; i < clipper.clippedVertices.size(); i += 2) {
    const float x = clipper.clippedVertices[i], y = clipper.clippedVertices[i + 1];
    EXPECT_LE(x + y, 100.001f);
    // The square maps x 40..80 to u 0..1.
    EXPECT_NEAR(clipper.clippedUVs[i], (x - 40) / 40, 1e-4);
    EXPECT_NEAR(clipper.clippedUVs[i + 1], (y - 40) / 40, 1e-4);
  }
  for (uint16_t index : clipper.clippedTriangles)
    EXPECT_LT(index, clipper.clippedVertices.size() / 2);
  // Wholly outside: nothing.
  const float outside[6] = {200, 200, 210, 200, 200, 210};
  // Each call replaces the previous output, so an empty result here also means that the square's
  // triangles are gone.
  clipper.ClipTriangles(outside, 6, tri, 3, uv, 2);
  EXPECT_TRUE(clipper.clippedTriangles.empty());
  // Clipping stops only at the end slot named by the attachment, which here is the clip slot
  // itself. Any other slot leaves it running.
  clipper.ClipEnd(*skeleton.FindSlot("bodySlot"));
  EXPECT_TRUE(clipper.IsClipping());
  clipper.ClipEnd(clipSlot);
  EXPECT_FALSE(clipper.IsClipping());
}

TEST_F(SkeletonKit, DamagedTextsAreRefusedWithAReason) {
  // Some cases turn on a count. Triangle index 3 is past three vertices, bone 9 past a single
  // bone, and a weight count of 3 has only one set behind it. Moving slot 1 by 5 leaves a list of
  // two. A deform of 2 floats from offset 3 ends at 5, past the 4 available. The second draw order
  // case would give a valid swap, but lists its slots out of slot order.
  struct Case {
    const char* json;
    // A part of the expected message; it is searched for inside the full one.
    const char* error;
  } cases[] = {
      {"{", "Invalid skeleton JSON"},
      {"[1, 2]", "not an object"},
      {"", "empty"},
      {R"({"bones":[{"name":"a","parent":"missing"}]})", "Parent bone not found: missing"},
      {R"({"bones":[{"parent":"x"}]})", "Bone without a name"},
      {R"({"bones":[{"name":"a","x":"left"}]})", "Expected a number: x"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"b"}]})", "Slot bone not found: b"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"zz"}]})",
       "Invalid colour"},
      {R"({"bones":[{"name":"a"}],"skins":[{"name":"default","attachments":{"nope":{}}}]})",
       "Skin slot not found: nope"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"r":{"path":"absent"}}}}]})",
       "Region not found in atlas: absent"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"r":{"type":"sprite"}}}}]})",
       "Unknown attachment type"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","path":"body",
            "uvs":[0,0,1,0,1,1],"vertices":[0,0,1,0,1,1],"triangles":[0,1,3]}}}}]})",
       "Invalid triangles in mesh"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"b":{"type":"boundingbox",
            "vertexCount":1,"vertices":[1, 9,0,0,1]}}}}]})",
       "Invalid vertex bone"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"b":{"type":"boundingbox",
            "vertexCount":2,"vertices":[3, 0,0,0,1]}}}}]})",
       "Invalid vertex weights"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"l":{"type":"linkedmesh",
            "parent":"none","path":"body"}}}}]})",
       "Parent mesh not found: none"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"c":{"type":"clipping","end":"z",
            "vertexCount":0}}}}]})",
       "Clipping end slot not found: z"},
      {R"({"animations":{"a":{"bones":{"ghost":{"rotate":[{"value":1}]}}}}})",
       "Bone not found: ghost"},
      {R"({"bones":[{"name":"a"}],"animations":{"a":{"bones":{"a":{"wobble":[{}]}}}}})",
       "Invalid timeline type for a bone: wobble"},
      {R"({"bones":[{"name":"a"}],"animations":{"a":{"bones":{"a":{"rotate":[
          {"value":1,"curve":[0.5]},{"time":1}]}}}}})",
       "Invalid curve"},
      {R"({"animations":{"a":{"events":[{"name":"boom"}]}}})", "Event not found: boom"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"},{"name":"t","bone":"a"}],
          "animations":{"a":{"drawOrder":[{"offsets":[{"slot":"t","offset":5}]}]}}})",
       "Invalid draw order"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"},{"name":"t","bone":"a"}],
          "animations":{"a":{"drawOrder":[{"offsets":[{"slot":"t","offset":-1},
            {"slot":"s","offset":1}]}]}}})",
       "Invalid draw order"},
      {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
          "skins":[{"name":"default","attachments":{"s":{"b":{"type":"boundingbox",
            "vertexCount":2,"vertices":[0,0,1,1]}}}}],
          "animations":{"a":{"deform":{"default":{"s":{"b":[{"offset":3,"vertices":[1,2]}]}}}}}})",
       "Deform keys out of range"},
      {R"({"animations":{"a":{"deform":{"default":{}}}}})", "Skin not found: default"},
      {R"({"bones":[{"name":"a"},{"name":"b"}],"ik":[{"name":"k","bones":["a","b"],"target":"a"}]})",
       "Invalid IK bones in constraint: k"},
      {R"({"bones":[{"name":"a"}],"ik":[{"name":"k","bones":["a"],"target":"t"}]})",
       "IK target bone not found: t"},
      {R"({"bones":[{"name":"a"}],"animations":{"x":{"ik":{"k":[{}]}}}})",
       "IK constraint not found: k"},
  };
  for (const Case& c : cases) {
    // The default atlas is used, so "body" exists there and the mesh cases get as far as the fault
    // they are meant to show.
    Loaded l = Load(c.json);
    EXPECT_FALSE(l.data) << c.json;
    EXPECT_NE(l.error.find(c.error), std::string::npos) << c.json << " gave " << l.error;
  }
}

TEST_F(SkeletonKit, DamagedAtlasTextsAreRefused) {
  // The third case puts a region before any page size, without which its texture coordinates could
  // not be worked out.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no pages"},
      {"page.png\nsize: wide, 4\n", "Invalid atlas page size"},
      {"page.png\nregion\n  bounds: 0, 0, 4, 4\n", "Atlas page has no size"},
      {"page.png\nsize: 8, 8\nregion\n  bounds: 0, 0, -4, 4\n", "Invalid atlas region field"},
      {"page.png\nsize: 8, 8\nregion\n  rotate: sideways\n", "Invalid atlas region field"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier text cannot satisfy the check.
    std::string error;
    auto atlas = Atlas::Create(c.text, std::strlen(c.text), "", nullptr, &error);
    EXPECT_FALSE(atlas) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
  }
}

TEST_F(SkeletonKit, UpdatingAndPosingDoNotAllocate) {
  Loaded l = Load();
  ASSERT_TRUE(l.data) << l.error;
  Skeleton skeleton(*l.data);
  AnimationStateData stateData(*l.data);
  stateData.SetMix("walk", "jump", 0.5f);
  AnimationState state(stateData);
  SkeletonBounds bounds;
  SkeletonClipping clipper;
  state.SetAnimation(0, "walk", true);
  // Jump plays on a track of its own, over walk, so both are applied in each frame.
  state.SetAnimation(1, "jump", true);
  auto frame = [&] {
    // The order matters: time moves on, the pose is written to the local values, world values
    // follow from those, and only then can bounds and clipping read them.
    state.Update(1 / 60.0f);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    bounds.Update(skeleton, true);
    Slot& clipSlot = *skeleton.FindSlot("clipSlot");
    clipper.ClipStart(clipSlot, static_cast<ClippingAttachment*>(clipSlot.attachment));
    const float square[8] = {40, 40, 80, 40, 80, 80, 40, 80};
    const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
    // The square also serves as its own texture coordinates, as their values do not matter here.
    // Jump lifts the root, and the clip area with it, by up to 100, so the square goes from partly
    // cut to wholly outside within a loop.
    clipper.ClipTriangles(square, 8, quad, 6, square, 2);
    // Without a slot this ends clipping regardless of the end slot, so the next frame can start
    // again.
    clipper.ClipEnd();
  };
  // 120 frames of 1/60 second cover two loops of the one-second animations, so the buffers have
  // met the largest results before counting starts.
  for (int i = 0; i < 120; ++i) frame();  // warm up: storage reaches its size
  g_countedAllocations = 0;
  g_countAllocations = true;
  for (int i = 0; i < 240; ++i) frame();
  // Switched off before the check, since gtest itself may allocate.
  g_countAllocations = false;
  EXPECT_EQ(g_countedAllocations, 0);
}

}  // namespace skeleton_kit_test
