// The pickup kinds that differ from the parent only in how they look and sound: their shadow,
// water overlay and pickup sound. Each Create runs the parent's first.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::pickup_kinds_look {

// Gives each pickup kind its look by running the parent's Create and then replacing some of the
// values it leaves. The draw event uses them: ShadowSpr is drawn at x + ShadowOffsetX and y_base +
// ShadowOffsetY, so a negative vertical offset raises the shadow. A kind that does not set a value
// keeps the parent's.
BW_VAR(Get_Sound);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(ShadowOffsetX);
BW_VAR(ShadowOffsetY);
BW_VAR(ShadowSpr);

BW_FUNCTION(event_inherited);

constexpr int32_t kThinShadow = 649;
constexpr int32_t kSmallShadow = 651;
constexpr int32_t kQuickSound = 107;

// The helpers wrap a bare number as a sprite or sound asset, so the variable holds a typed
// reference and not a plain number.
static Value Thin() { return Value::Asset(ASSET_SPRITE, kThinShadow); }
static Value Small() { return Value::Asset(ASSET_SPRITE, kSmallShadow); }
static Value Quick() { return Value::Asset(ASSET_SOUND, kQuickSound); }

BW_OBJECT_EVENT(oItem_BagSlot, Create, 0) {
  // This call has to come first here and in the other kinds, or the parent's defaults would
  // replace the values set below it.
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_BombBag, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Book, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Boomerang, Create, 0) {
  Call(event_inherited);
  Self(ShadowSpr) = Thin();
  Self(InWaterSprW) = 14;
  Self(InWaterSprXOffset) = 1;
}

BW_OBJECT_EVENT(oItem_Cape, Create, 0) {
  Call(event_inherited);
  // An item at (100, 50) gets its shadow at (101, 48).
  Self(ShadowOffsetX) = 1;
  Self(ShadowOffsetY) = -2;
  Self(InWaterSprXOffset) = 1;
}

BW_OBJECT_EVENT(oItem_Compass, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -2;
}

BW_OBJECT_EVENT(oItem_ContactLens, Create, 0) {
  Call(event_inherited);
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_GemBag, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Heart, Create, 0) {
  Call(event_inherited);
  Self(ShadowSpr) = Small();
  // Heart and Magic are the kinds here that change the pickup sound. Key has the same shadow and
  // overlay width but keeps the parent's sound.
  Self(Get_Sound) = Quick();
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_HeartPiece, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Hookshot, Create, 0) {
  Call(event_inherited);
  Self(ShadowSpr) = Thin();
  // The half pixel is not rounded away: at x 100 the shadow is drawn at 99.5, as the draw event
  // floors only the item's y.
  Self(ShadowOffsetX) = -0.5;
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Key, Create, 0) {
  Call(event_inherited);
  Self(ShadowSpr) = Small();
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Key_Master, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Key_Special, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -2;
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Magic, Create, 0) {
  Call(event_inherited);
  Self(ShadowSpr) = Small();
  Self(Get_Sound) = Quick();
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Magic_Large, Create, 0) {
  Call(event_inherited);
  Self(ShadowSpr) = Thin();
  Self(ShadowOffsetY) = -1;
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_Map, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Medallion, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Mirror, Create, 0) {
  Call(event_inherited);
  Self(InWaterSprW) = 14;
}

BW_OBJECT_EVENT(oItem_PendantBag, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

BW_OBJECT_EVENT(oItem_Stopwatch, Create, 0) {
  Call(event_inherited);
  Self(ShadowOffsetY) = -1;
}

}  // namespace bw::game::pickup_kinds_look
