// The credits' modules among themselves: slide pictures, the page's links,
// the clock.
#pragma once
#include <cstdint>

#include "ui/cred.h"
#include "ui/region.h"

struct LifHeader;

// The page's layout: positions in the script are in a 640 x 480 area
// centred on the screen.
constexpr int32_t CRED_LAYOUT_WIDTH = 640;
constexpr int32_t CRED_LAYOUT_HEIGHT = 480;

// A link region and its pictures: A with the mouse over it, B otherwise.
struct CredLink {
    Region region;
    LifHeader* pictureA;
    LifHeader* pictureB;
    int32_t textureA;
    int32_t textureB;
    char target[CRED_TEXT_CAPACITY];
};

// Seconds on the program's counter.
double credNow();

// A slide picture read from folder + (language folder) + name and cut into
// tiles; null (with a warning) when the file is missing or no JPEG.
CredImage* credImageLoad(const char* name);
void credImageFree(CredImage* image);
// Draws the picture centred on the screen, tinted by the colour.
void credImageDraw(const CredImage* image, uint32_t colour);
// The path of a picture: the folder, the language's subfolder under
// CRED_FLAG_LANGUAGE, the name.
void credPicturePath(const char* name, char* path, size_t capacity);

// A link of the kind, read from its script value "x y pictureA pictureB
// [target]"; false when the value has fewer than four fields.
bool credLinkAdd(uint32_t kind, char* value);
// Starts a fade out (or, with a pending picture and cross, a cross-fade)
// towards the link.
void credLinkFollow(CredLink* link, bool cross);

// The background region's drawing and input; the page's last steps after
// its script (the fade drawer marked, the key catchers, the fade's alpha).
void credPageRegionsSet();
void credPageFinish();
// Frees the links' pictures and textures (their regions go with the page).
void credLinksFree();
// A game link's end, drawn inside the credits task's frame: the task ends
// after the frame.
void credGameReturn();

// The page: its base and background regions, the script's start time and
// the link being followed.
extern Region* credBaseRegion;
extern Region* credBackgroundRegion;
extern double credScriptStart;
extern double credFadeStart;
extern CredLink* credFollowed;
