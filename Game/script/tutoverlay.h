// What the tutorial shows on the screen besides its pointers: the text box
// with its word-wrapped text, the "next" and back buttons under it and a row
// of input images (keys and mouse gestures) in the bottom-right corner.  All
// of it hangs under one overlay region of the game view, made with the first
// of them and deleted with the last.  Layout coordinates are the front end's
// 640 x 480 and are mapped to the screen as each operation says.  Main
// thread only; the draw functions run in the render task.
#pragma once
#include <cstdint>

struct Region;

// The text box: where the first line starts, the line width, the least
// height of the text, the outline (which clips the pointer lines and places
// the buttons), the text (the overlay's own copy) and its font.
struct TutTextBox {
    int32_t textX, textY;
    int32_t wrapWidth;
    int32_t minHeight;
    int32_t frame[4]; // left, top, right, bottom
    char* text;
    int32_t shown;
    int32_t font;
};
extern TutTextBox tutTextBox;

// The screen the overlay maps to (the root region's size).
int32_t tutScreenWidth();
int32_t tutScreenHeight();

// Places the box: scaled, the position maps by the screen's size; otherwise
// the layout is centred.  The size is never scaled.
void tutTextBoxSet(int32_t x, int32_t y, int32_t width, int32_t height, int32_t scaled);
// The outline takes subtitle region 1's rectangle; the text stays put.
void tutTextBoxAtSubtitles();
// Shows a text in the box (replacing any shown, and its pointers).
void tutTextShow(const char* text);
// Hides the text, removes every pointer and fades out the tutorial's speech.
void tutTextHide();

// One line of a text at a width measured with the current font: its length
// and where the next line starts; false when not even the first word fits
// (the text ends there).
struct TutWrapStep {
    int32_t length;
    const char* next;
};
bool tutWrapLine(const char* text, int32_t width, TutWrapStep* step);
// The number of wrap steps the text takes (at least one).
int32_t tutWrapSteps(const char* text, int32_t width);

// The buttons below the box: "next", and the back button in its restart
// form (reloads the current lesson point) or its previous form (reloads the
// previous one).  Showing one replaces an old one.
void tutNextButtonShow();
void tutNextButtonHide();
// 1 once for each press of "next".
int32_t tutNextPressedTake();
extern int32_t tutNextPressed;
void tutRestartButtonShow();
void tutPreviousButtonShow();
void tutBackButtonHide();
int32_t tutNextButtonShown();
int32_t tutBackButtonShown();
// 1 while the back button has its previous form.
extern int32_t tutBackPrevious;
// The handlers of the two buttons (UIC_ACTIVATE activates).
uint32_t tutNextButtonCallback(Region* control, struct FibAtom* atom, uint32_t event, uint32_t data);
uint32_t tutBackButtonCallback(Region* control, struct FibAtom* atom, uint32_t event, uint32_t data);

// A row of input images by the first language's names (replacing any row);
// an unknown name ends the row there.  At most TUT_IMAGE_ROW_MAX.
constexpr int32_t TUT_IMAGE_ROW_MAX = 15;
void tutImageRowShow(const char* list);
void tutImageRowHide();
// The row's image indices, ended by 0.
extern int32_t tutImageRow[TUT_IMAGE_ROW_MAX + 1];

// The 32 images: 0 to 8 the buttons' states, then keys and mouse gestures.
constexpr int32_t TUT_IMAGES = 32;
// The image's file name in a language (0 to 4; any other reads as 0).
const char* tutImageName(int32_t language, int32_t index);
// The index of an image by its first-language name, 0 for none.
int32_t tutImageIndex(const char* name);
// Start-up: every image unloaded.
void tutImagesReset();
// Loads the images of the current language that are not loaded yet.
void tutImagesLoad();
// The texture of an image, -1 when not loaded.
int32_t tutImageTexture(int32_t index);

// The regions in use (null when absent), for the tests and the ship display.
Region* tutOverlayRegion();
Region* tutTextRegion();
Region* tutImageRegion();
Region* tutNextRegion();
Region* tutBackRegion();

// Hides text, image row and buttons, frees every image and its texture and
// enables every command and forgets the last right-click menu: the end of
// every tutorial game.
void tutClose();
