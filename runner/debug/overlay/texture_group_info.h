#pragma once
// The debug overlay's texture group section: every group but the internal ones, with its status,
// in debug text.

void TextureGroup_DrawInfo();
