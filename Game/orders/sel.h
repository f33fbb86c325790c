// Selections: the player's selection state in the game view and the
// screen-space picking that fills it.  The current selection, the band-box
// pick list and the ten hot-key groups; the projection of every drawn object
// to the screen (centre, radius, depth and, for ships with precise selection,
// the visible faces of the collision box); band-box picking, the object under
// the mouse, hover tracking for the cursor; the centre of a selection; and the
// small list operations the in-game interface builds its commands on.
//
// Screen coordinates are normalised device coordinates, -1 to 1 with y up;
// pixels count from the top-left corner of a mainScreenWidth x
// mainScreenHeight screen.  None of this reaches the simulation: the screen
// data are written by the renderer and read by the interface.  Main thread
// only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Camera;
struct ListNode;
struct Ship;
struct UnivObject;
struct SelectionList;

constexpr int32_t SEL_HOTKEY_GROUPS = 10;

// The lists, each with room for SEL_FIXED_CAPACITY ships; emptied by selReset
// (per game).
extern SelectionList* const selCurrent;     // the current selection
extern SelectionList* const selBandBoxList; // objects inside the band box being dragged
extern SelectionList* const selHotkeyGroups[SEL_HOTKEY_GROUPS];
// Universe time at which each hot-key group last became empty.
extern float selHotkeyGroupEmptiedTime[SEL_HOTKEY_GROUPS];
// Bounding-box middle and mean size of the current selection.
extern Vector3 selCentre;
extern float selRadius;
// The four selection fonts (tunables "selFontName0" to "selFontName3").
extern int32_t selFonts[4];

// The screen data of a ship whose statics give a precise-selection level:
// the eight collision-box corners projected (normalised units) and the
// visible faces as corner indices in screen winding order.
struct PreciseSelection {
    struct {
        float x, y;
    } corner[8];
    uint8_t face[6][4];
    int32_t faceCount; // 0 to 3
};

// A band rectangle in pixels (right and bottom one past the last pixel).
struct SelRect {
    int32_t x0, y0, x1, y1;
};

// Hot-key bits of a ship: bits 5-14 mark membership of groups 0-9, bits 0-3
// the group number shown (group + 1, 0 for none).
constexpr uint16_t SEL_HOTKEY_SHOWN_MASK = 0xF;
constexpr uint16_t selHotkeyBit(int32_t group)
{
    return static_cast<uint16_t>(1u << (5 + group));
}

// The object's precise data when they describe what is drawn (drawn at a
// level of detail its statics allow, at least one face visible); else null.
const PreciseSelection* selUsablePrecise(const UnivObject* object);

// Start-up: the minimum selection radius, the lists emptied, the fonts taken.
void selStartup();
void selShutdown();
// Empties the current selection, the band-box pick list and the groups.
void selReset();

// Pixels and normalised units: a pixel's centre, and the pixel that holds a
// normalised point.
float selPixelToNormX(int32_t x);
float selPixelToNormY(int32_t y);
int32_t selNormToPixelX(float x);
int32_t selNormToPixelY(float y);

// Arrays of picked objects hold them as Ship pointers, as selection lists do;
// entries of other kinds are read through their common head only.
//
// Fills out (room SEL_FIXED_CAPACITY) with the objects of the list, from node
// first on, that lie at least one fifth inside the band; *count is their
// number.  ownOnly: only the current player's ships; anyObject: any kind;
// forceAttack: a force attack is being chosen.  The band-box pick list is
// emptied.
void selBandBoxPick(ListNode* first, const Camera* camera, const SelRect* rect, Ship** out, int32_t* count,
                    int32_t ownOnly, int32_t anyObject, int32_t forceAttack);
// A band box over the player's own ships toggles them in the current
// selection: all removed when all were selected (or none was picked), else
// all added.
void selBandBoxToggle(ListNode* first, const Camera* camera, const SelRect* rect);
// The current selection becomes the ship alone, centred on its position.
void selSelectOne(Ship* ship);
// Appends the ship unless it is there or the list holds 1000 ships.
void selShipAdd(SelectionList* list, Ship* ship);
// Removes the ship from the list, keeping the order of the others; nothing
// when it is not there.
void selShipRemove(SelectionList* list, Ship* ship);
int32_t selArrayHasShip(Ship* const* array, int32_t count, const Ship* ship);

// The object under the mouse pixel: ships other than drones, resources and
// derelicts when asked for; the nearest to the mouse with the depth term
// deciding ties; null when none.
UnivObject* selObjectUnderMouse(ListNode* first, const Camera* camera, int32_t mouseX, int32_t mouseY,
                                int32_t derelicts, int32_t resources);
// The same over an array of objects, by their pixel boxes and without depth.
UnivObject* selObjectUnderMouseInArray(Ship* const* array, int32_t count, int32_t mouseX, int32_t mouseY);

// Writes the screen data of one drawn object from the model-view and
// projection matrices, and offers it to the hover record when the mouse is
// over it.
void selShipsScreenProject(const Matrix4* modelView, const Matrix4* projection, UnivObject* object);
// Offers an object under the mouse to the cursor's hover record.
void selHoverTrack(UnivObject* object);
// Projects a world point and a radius as the objects are.
void selPointScreenProject(const Matrix4* modelView, const Matrix4* projection, const Vector3* point,
                           float radius, float* x, float* y, float* screenRadius);
// Projects the bounding sphere of a list of ships.
void selListScreenProject(const Matrix4* modelView, const Matrix4* projection, const SelectionList* ships,
                          float* x, float* y, float* screenRadius);

// Bounding-box middle of the ships' positions and their mean drawn size (0
// for an empty list).
void selCentreCompute(Vector3* centre, const SelectionList* ships, float* radius);
// The same for the current selection into selCentre and selRadius.
void selCurrentCentreCompute();

void selListCopy(SelectionList* to, const SelectionList* from);
// True when a is not empty, holds fewer ships than b and most of its ships
// (215 of 256, at least one) stand in b.
bool selListMostlyIn(const SelectionList* a, const SelectionList* b);
// Order-keeping copies of the ships of one class or type; the count.
int32_t selFilterByClass(SelectionList* out, const SelectionList* in, int32_t shipClass);
int32_t selFilterByType(SelectionList* out, const SelectionList* in, int32_t shipType);
// Both sort the two lists in place by ship ID.  Differ: the counts or any
// place differ.  HasAllSorted: every ship of b is in a (false for an empty b
// or a shorter a).
bool selListsDiffer(SelectionList* a, SelectionList* b);
bool selListHasAllSorted(SelectionList* a, SelectionList* b);
// Orders ships by ID.
bool selShipPtrCompare(const Ship* a, const Ship* b);

// The current selection becomes the group's ships that are alive and in play.
void selHotkeyGroupSelect(const SelectionList* group);
// Every ship of group g joins its bit and shows number g + 1.
void selHotkeyGroupMark(int32_t group);
// Every ship of group g that shows g + 1 leaves the group's bit and shows the
// lowest group it still belongs to.
void selHotkeyGroupUnmark(int32_t group);
// The ships of the current selection leave every group they belong to.
void selHotkeyGroupsRemoveSelected();
