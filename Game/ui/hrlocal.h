// Shared inside the loading screen's files (hr, hrchat, hrpicture).
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/prim.h"

// The shell's screen size (640 x 480 without the shell).
int32_t hrScreenWidth();
int32_t hrScreenHeight();
// A player's name: a network game's player row, else the shell's.
void hrPlayerNameGet(int32_t player, char* out, size_t capacity);
// Draws one frame of the loading screen (nothing while it is closed).
void hrScreenRedraw();
// Frames drawn since the screen opened (or its background was rebuilt), and
// the full redraws still to come.
int32_t hrFrameNumber();
int32_t hrFullRedrawsLeft();

// The chat lines: emptied by hrBegin; the local player's own line; drawn
// one a line from (x, y); whether a line arrived since the last call.
void hrChatLinesClear();
void hrChatLocalAdd(int32_t player, const char* text);
void hrChatLinesDraw(int32_t x, int32_t y, int32_t lineHeight);
bool hrChatDirtyTake();

// Per load: the campaign bar (x0 of 0: none) and its colour, set with the
// mission's picture.
extern PrimRect hrCampaignBar;
extern uint32_t hrCampaignBarColour;
// Chooses and loads the picture; draws it (and on odd frames the campaign
// overlays) over a black screen; frees it.
void hrPictureLoad();
void hrPictureDraw(int32_t frame);
void hrPictureFree();
// The loaded picture (false: none); its pixels scaled from rows of RGB
// whose sampling may read one pixel right of and one row past the last.
bool hrPictureLoaded(int32_t* width, int32_t* height, const uint32_t** pixels);
void hrPictureScale(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint32_t* target, int32_t width,
                    int32_t height);
