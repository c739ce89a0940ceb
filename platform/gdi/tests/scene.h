#pragma once
// A small scene that uses most of the drawing layer: a 3-D frame, word-
// wrapped text in two faces, figures and masked blits with ROP codes. The
// golden picture and the real-window check both draw it.
#include "platform/gdi/wingdi.h"

constexpr int kSceneWidth = 240;
constexpr int kSceneHeight = 150;
void DrawScene(HDC dc);
