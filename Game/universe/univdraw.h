// Draw list and visibility: the universe's draw list, sorted far to near
// from the camera eye, and the near-minor list of small asteroids close to
// the camera; insertion of objects between rebuilds; the three world-render
// slots; hiding and unhiding objects.  Main thread only.
//
// Visibility tests the squared distance from the current camera's look-at
// point against limits per ship class and kind; the sort key cameraDistSq is
// the squared distance from the eye.  These values are the renderer's only:
// nothing in the simulation reads them.
#pragma once

struct UnivObject;

// Registers the sort key cameraDistSq with the lists' far-to-near sort; once,
// at start-up.
void univDrawDistanceRegister();

// Rebuilds the draw list from the all-objects list (nothing without a current camera).
void univDrawListRebuild();
// Rebuilds the near-minor list from the minor-objects list (nothing without a current camera).
void univNearMinorListRebuild();
// Whether the object's draw node is linked.
bool univIsDrawListMember(const UnivObject* object);
// Unlinks the object from the draw list when it is linked.
void univDrawListUnlink(UnivObject* object);
// Places the object at its sorted place by the universe camera's eye; nothing
// for an object removed from view.  Objects placed by their own distance go
// before an equal neighbour, others after it.
void univDrawListInsertByDistance(UnivObject* object);
// Links the object right after a neighbour that is in the draw list, taking
// its distance, unless the object is placed by its own distance.
void univDrawListInsertBeside(UnivObject* object, UnivObject* neighbour);
// Out of the draw list, then unlinked from its all-objects list and freed.
void univUnlinkEffectObject(UnivObject* object);
// Takes the first empty world-render slot; nothing when all three are taken.
void univWorldRenderAdd(UnivObject* object);
// Empties the object's slot and moves the last occupied slot behind it into it.
void univWorldRenderRemove(UnivObject* object);
// Out of the draw list and removed from view.
void univHideObject(UnivObject* object);
// Hides every ship, bullet, derelict, effect and missile (not those flagged
// 0x80), remembering the ones that were hidden already.
void univHideAllObjects();
// Shows every object again except those that were hidden before hide-all.
void univUnhideAllObjects();
