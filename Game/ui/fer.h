// Front-end images: stand-in until the module is built; pictures are not drawn.
#pragma once
#include <cstdint>

struct Region;

void ferInit();
void ferExit();
// Draw functions of picture and image atoms.
void ferPictureDraw(Region* region);
void ferImageAtomDraw(Region* region);
