#pragma once
// Drawing the elements of a room layer other than instances, and an instance's default drawing:
// backgrounds (tiled, stretched or a colour fill of the whole target), sprites, tiles, particle
// systems and texts; tilemaps and sequences go to their own drawers. Missing sprites, systems
// and texts draw nothing.

struct RoomLayer;
struct LayerElement;
struct BackgroundElement;
struct TextElement;
class CInstance;

namespace bw {

// One element that is not an instance element, by its kind; tiles are culled against the
// culling rectangle the element meets (Graphics_GetViewCullRect), the one its layer's sprites see.
void Room_ElementDraw(RoomLayer* layer, LayerElement* element);
// An instance drawn with its sprite's default instance drawing (the plain form for instances
// with the plain-drawing flag); nothing without a sprite.
void Room_ElementDrawInstanceSprite(CInstance* inst);

void Layer_DrawBackground(const RoomLayer* layer, const BackgroundElement* background);
void Layer_DrawText(const RoomLayer* layer, const TextElement* text);

}  // namespace bw
