// Ship mesh animations: requests become transitions of the type's animation
// lists; the universe tick starts and advances them.
#include "render/shipanim.h"

#include <iterator>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/rng.h"
#include "core/vecmath.h"
#include "orders/sellist.h"
#include "render/mad.h"
#include "render/mesh.h"
#include "shiptypes/mothership.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Turns open and close requests for four mesh groups into animation playback, with the progress
// kept in the ship's animState words. A request picks an animation and marks it pending; the next
// shipAnimUpdate starts it with its sound, later updates advance it, and at its end finish writes
// the settled state, may hold a resting pose and issues a queued request. The running transition,
// pending start and queue have one slot per ship, shared by the four groups. shipAnimStateInit
// comes first, as it clears the words that the requests compare.
static_assert(std::size(Ship{}.animState) == SHIPANIM_WORDS);

namespace {

// One group of animations: its state word and states, its transitions, its
// lists (open, close, then the damaged ones when it has them) and the health
// fraction below which the damaged lists serve.
struct Group {
    int32_t word;
    uint32_t open, closed, opening, closing;
    int32_t openTransition, closeTransition;
    // Picks the group's array in the type's info; request indexes it as 0 open, 1 close, 2 damaged
    // open, 3 damaged close.
    MadAnimList* (*lists)(MadAnimInfo* info);
    float (*threshold)(const ShipStatics* statics); // null: no damaged lists
};

MadAnimList* gunLists(MadAnimInfo* info)
{
    return info->gunAnims;
}
MadAnimList* dockLists(MadAnimInfo* info)
{
    return info->dockAnims;
}
MadAnimList* doorLists(MadAnimInfo* info)
{
    return info->mothershipAnims;
}
MadAnimList* specialLists(MadAnimInfo* info)
{
    return info->specialAnims;
}
float gunThreshold(const ShipStatics* statics)
{
    return statics->madGunOpenDamagedHealthThreshold;
}
float wingThreshold(const ShipStatics* statics)
{
    return statics->madWingOpenDamagedHealthThreshold;
}

const Group GUNS = {SHIPANIM_GUN_STATE,   SHIPANIM_GUNS_OPEN,    SHIPANIM_GUNS_CLOSED,   SHIPANIM_GUNS_OPENING,
                    SHIPANIM_GUNS_CLOSING, SHIPANIM_T_GUNS_OPEN, SHIPANIM_T_GUNS_CLOSE, gunLists,
                    gunThreshold};
const Group DOCK = {SHIPANIM_DOCK_STATE,   SHIPANIM_DOCK_OPEN,    SHIPANIM_DOCK_CLOSED,   SHIPANIM_DOCK_OPENING,
                    SHIPANIM_DOCK_CLOSING, SHIPANIM_T_DOCK_OPEN, SHIPANIM_T_DOCK_CLOSE, dockLists,
                    wingThreshold};
// With a null threshold, request does not touch entries 2 and 3, so the door array needs just its
// open and close lists.
const Group DOOR = {SHIPANIM_DOOR_STATE,   SHIPANIM_DOOR_OPEN,    SHIPANIM_DOOR_CLOSED,   SHIPANIM_DOOR_OPENING,
                    SHIPANIM_DOOR_CLOSING, SHIPANIM_T_DOOR_OPEN, SHIPANIM_T_DOOR_CLOSE, doorLists,
                    nullptr};
const Group SPECIAL = {SHIPANIM_SPECIAL_STATE,   SHIPANIM_SPECIAL_OPEN,    SHIPANIM_SPECIAL_CLOSED,
                       SHIPANIM_SPECIAL_OPENING, SHIPANIM_SPECIAL_CLOSING, SHIPANIM_T_SPECIAL_OPEN,
                       SHIPANIM_T_SPECIAL_CLOSE, specialLists,            gunThreshold};

const ShipStatics* staticsOf(const Ship* ship)
{
    return static_cast<const ShipStatics*>(ship->statics);
}

MadAnimInfo* infoOf(const Ship* ship)
{
    return static_cast<MadAnimInfo*>(staticsOf(ship)->madStatic);
}

MadBinding* bindingOf(const Ship* ship)
{
    return static_cast<MadBinding*>(ship->animation);
}

// Starts the animation and pauses it at its first frame.
void startAndPause(Ship* ship, int32_t animation)
{
    madAnimStart(ship, animation);
    // Reads the binding without a null test: startUp checks it beforehand, and finish is reached
    // through shipAnimUpdate, which does the same.
    madAnimPause(ship, bindingOf(ship)->paused == 0 ? 1 : 0);
}

// Begins the group's opening (open) or closing transition.
void request(Ship* ship, const Group& group, bool open)
{
    MadAnimInfo* info = infoOf(ship);
    if (ship->animation == nullptr || info == nullptr) {
        return;
    }
    MadAnimList* lists = group.lists(info);
    const MadAnimList& normal = lists[open ? 0 : 1];
    // The normal list decides whether the type has this movement. Without it the request is
    // dropped and the state word stays as it was, even if a damaged list has entries.
    if (normal.count <= 0) {
        return;
    }
    uint32_t* state = &ship->animState[group.word];
    if (*state == (open ? group.open : group.closed) || *state == (open ? group.opening : group.closing)) {
        return;
    }
    // A movement is not reversed halfway. A close request during opening is stored here; when the
    // opening ends, finish sets the group open and then issues the close.
    if (*state == (open ? group.closing : group.opening)) {
        ship->animState[SHIPANIM_QUEUED] = uint32_t(open ? group.openTransition : group.closeTransition);
        return;
    }
    ship->animState[SHIPANIM_FLAGS] |= SHIPANIM_RUNNING;
    const MadAnimList* list = &normal;
    uint32_t sound = open ? SHIPANIM_SOUND_OPEN : SHIPANIM_SOUND_CLOSE;
    if (group.threshold != nullptr) {
        const ShipStatics* statics = staticsOf(ship);
        // A maximum health of 0 counts as undamaged and avoids the division. With health 30 of 100
        // and a threshold of 0.4, 0.3 is below it and selects the damaged list, provided that list
        // has entries.
        const float fraction = statics->maxhealth > 0.0f ? ship->health / statics->maxhealth : 1.0f;
        const MadAnimList& damaged = lists[open ? 2 : 3];
        if (fraction < group.threshold(statics) && damaged.count > 0) {
            list = &damaged;
            sound = open ? SHIPANIM_SOUND_OPEN_DAMAGED : SHIPANIM_SOUND_CLOSE_DAMAGED;
        }
    }
    // A started transition takes one draw, even from a list of one entry. Adding, dropping or
    // moving a draw shifts the values that later users of this stream receive. A draw of 7 over 3
    // entries picks index 1.
    const uint32_t draw = rngNext(RNG_UNIVERSE_STREAM);
    ship->animState[SHIPANIM_TO_START] = uint32_t(list->indices[draw % uint32_t(list->count)]);
    // Held until shipAnimUpdate starts the animation, so that sound and movement begin together.
    ship->animState[SHIPANIM_SOUND] = sound;
    ship->animState[SHIPANIM_TRANSITION] = uint32_t(open ? group.openTransition : group.closeTransition);
    *state = open ? group.opening : group.closing;
    ship->animState[SHIPANIM_FLAGS] |= SHIPANIM_START_PENDING;
}

void requestTransition(Ship* ship, uint32_t transition)
{
    switch (transition) {
    case SHIPANIM_T_GUNS_OPEN: request(ship, GUNS, true); break;
    case SHIPANIM_T_GUNS_CLOSE: request(ship, GUNS, false); break;
    case SHIPANIM_T_DOCK_OPEN: request(ship, DOCK, true); break;
    case SHIPANIM_T_DOCK_CLOSE: request(ship, DOCK, false); break;
    case SHIPANIM_T_DOOR_OPEN: request(ship, DOOR, true); break;
    case SHIPANIM_T_DOOR_CLOSE: request(ship, DOOR, false); break;
    case SHIPANIM_T_SPECIAL_OPEN: request(ship, SPECIAL, true); break;
    case SHIPANIM_T_SPECIAL_CLOSE: request(ship, SPECIAL, false); break;
    // Reached when the queued word holds something other than the eight transitions; finish
    // filters out SHIPANIM_T_NONE beforehand.
    default: debugFatalExit(__FILE__, __LINE__, "\nUnknown animation in nextAnim variable.");
    }
}

// The first animation of a list, started and paused (the closed pose of a
// group is the first frame of its opening).
void restOnFirst(Ship* ship, const MadAnimList& list)
{
    // Takes the first entry without a random draw; an empty list leaves the mesh as the finished
    // animation left it.
    if (list.count > 0) {
        startAndPause(ship, list.indices[0]);
    }
}

// The running transition has ended.
void finish(Ship* ship)
{
    MadAnimInfo* info = infoOf(ship);
    uint32_t* words = ship->animState;
    // Guns, dock and special take a resting pose after closing, from their opening list. The door
    // takes one after opening, from its closing list, and plays its shut sound after closing.
    switch (words[SHIPANIM_TRANSITION]) {
    case SHIPANIM_T_GUNS_OPEN: words[SHIPANIM_GUN_STATE] = SHIPANIM_GUNS_OPEN; break;
    case SHIPANIM_T_GUNS_CLOSE:
        words[SHIPANIM_GUN_STATE] = SHIPANIM_GUNS_CLOSED;
        restOnFirst(ship, info->gunAnims[0]);
        break;
    case SHIPANIM_T_DOCK_OPEN: words[SHIPANIM_DOCK_STATE] = SHIPANIM_DOCK_OPEN; break;
    case SHIPANIM_T_DOCK_CLOSE:
        words[SHIPANIM_DOCK_STATE] = SHIPANIM_DOCK_CLOSED;
        restOnFirst(ship, info->dockAnims[0]);
        break;
    case SHIPANIM_T_DOOR_OPEN:
        words[SHIPANIM_DOOR_STATE] = SHIPANIM_DOOR_OPEN;
        restOnFirst(ship, info->mothershipAnims[1]);
        break;
    case SHIPANIM_T_DOOR_CLOSE:
        words[SHIPANIM_DOOR_STATE] = SHIPANIM_DOOR_CLOSED;
        soundEventPlaySound(ship, SHIPANIM_SOUND_DOOR_SHUT, nullptr);
        break;
    case SHIPANIM_T_SPECIAL_OPEN: words[SHIPANIM_SPECIAL_STATE] = SHIPANIM_SPECIAL_OPEN; break;
    case SHIPANIM_T_SPECIAL_CLOSE:
        words[SHIPANIM_SPECIAL_STATE] = SHIPANIM_SPECIAL_CLOSED;
        restOnFirst(ship, info->specialAnims[0]);
        break;
    default: break;
    }
    // The group's word is settled and the slots are cleared before the queued request goes out.
    // Otherwise request would still see the group as moving and queue the same transition again.
    words[SHIPANIM_TRANSITION] = SHIPANIM_T_NONE;
    words[SHIPANIM_FLAGS] &= ~SHIPANIM_RUNNING;
    const uint32_t queued = words[SHIPANIM_QUEUED];
    if (queued != SHIPANIM_T_NONE) {
        words[SHIPANIM_QUEUED] = SHIPANIM_T_NONE;
        requestTransition(ship, queued);
    }
}

// The start-up pair's animation, then the state some types begin in.
void startUp(Ship* ship, int32_t pair)
{
    const MadAnimInfo* info = infoOf(ship);
    if (ship->animation == nullptr || info == nullptr) {
        return;
    }
    // The state words below are set whether or not this pair has an animation enabled.
    if (info->start[pair].enabled != 0) {
        startAndPause(ship, info->start[pair].animation);
    }
    uint32_t* words = ship->animState;
    switch (ship->race) {
    case R1:
        if (ship->shipType == HeavyDefender) {
            words[SHIPANIM_GUN_STATE] = SHIPANIM_GUNS_CLOSED;
        } else if (pair == 1 && ship->shipType == Probe) {
            words[SHIPANIM_DOCK_STATE] = SHIPANIM_DOCK_CLOSED;
        }
        break;
    case R2:
        if (pair == 1 && ship->shipType == HeavyCorvette) {
            words[SHIPANIM_DOCK_STATE] = SHIPANIM_DOCK_CLOSED;
        }
        break;
    case P1:
    case P2:
    case P3:
    case Traders: break;
    // A race outside the listed cases ends the program, but not for a ship without a binding or
    // animation info, which has already returned.
    default: debugFatalExit(__FILE__, __LINE__, "\nUnknown race type with a start up mesh animation (1).");
    }
}

void forEach(const SelectionList* ships, void (*each)(Ship*))
{
    for (int32_t i = 0; ships != nullptr && i < ships->numShips; ++i) {
        each(ships->ship[i]);
    }
}

} // namespace

void shipAnimStateInit(Ship* ship)
{
    for (uint32_t& word : ship->animState) {
        word = 0;
    }
    // Has to follow the clearing loop, which would wipe it. A ship starts with its door shut, so a
    // first close request is ignored.
    ship->animState[SHIPANIM_DOOR_STATE] = SHIPANIM_DOOR_CLOSED;
}

void shipAnimStartCreate0(Ship* ship)
{
    startUp(ship, 0);
}

void shipAnimStartCreate1(Ship* ship)
{
    startUp(ship, 1);
}

void shipAnimUpdate(Ship* ship)
{
    CALL_TRACE();
    MadBinding* binding = bindingOf(ship);
    if (binding == nullptr) {
        return;
    }
    uint32_t* words = ship->animState;
    // The update that starts an animation does not advance it; the first step comes with the next
    // call.
    if ((words[SHIPANIM_FLAGS] & SHIPANIM_START_PENDING) != 0) {
        // Here -1 stands for no current animation. A resting pose held by startAndPause is paused,
        // so it is released and stopped before the new start.
        if (binding->currentAnimation != -1) {
            if (binding->paused != 0) {
                madAnimPause(ship, 0);
            }
            madAnimStop(ship);
        }
        madAnimStart(ship, int32_t(words[SHIPANIM_TO_START]));
        soundEventPlaySound(ship, words[SHIPANIM_SOUND], nullptr);
        words[SHIPANIM_FLAGS] &= ~SHIPANIM_START_PENDING;
    } else if (madAnimAdvance(ship, universe.step) != 0) {
        // A nonzero result is taken as the end of the animation. A queued request issued in here
        // is marked pending and starts at the next update.
        finish(ship);
    }
    if (ship->shipType == Mothership) {
        mothershipDoorUpdate(ship);
    }
}

bool shipAnimHasGunOpening(const ShipStatics* statics)
{
    const auto* info = static_cast<const MadAnimInfo*>(statics->madStatic);
    // Looks at the normal opening list, the one that request also needs before it accepts a gun
    // opening.
    return info != nullptr && info->gunAnims[0].count > 0;
}

int32_t shipAnimGunState(const Ship* ship)
{
    return int32_t(ship->animState[SHIPANIM_GUN_STATE]);
}

int32_t shipAnimDoorState(const Ship* ship)
{
    return int32_t(ship->animState[SHIPANIM_DOOR_STATE]);
}

// Shuts the door at once, with no closing movement or sound. Dropping the transition, the queue
// and both flags keeps a later update from finishing or starting what was under way.
void shipAnimDoorRestClosed(Ship* mothership)
{
    uint32_t* words = mothership->animState;
    if (MadBinding* binding = bindingOf(mothership); binding != nullptr && binding->currentAnimation != -1) {
        if (binding->paused != 0) {
            madAnimPause(mothership, 0);
        }
        madAnimStop(mothership);
        binding->currentTime = 0.0f;
    }
    words[SHIPANIM_DOOR_STATE] = SHIPANIM_DOOR_CLOSED;
    words[SHIPANIM_TRANSITION] = SHIPANIM_T_NONE;
    words[SHIPANIM_QUEUED] = SHIPANIM_T_NONE;
    words[SHIPANIM_FLAGS] &= ~(SHIPANIM_RUNNING | SHIPANIM_START_PENDING);
}

void shipAnimGunsOpen(Ship* ship)
{
    request(ship, GUNS, true);
}

void shipAnimGunsClose(Ship* ship)
{
    request(ship, GUNS, false);
}

void shipAnimDockOpen(Ship* ship)
{
    request(ship, DOCK, true);
}

void shipAnimDockClose(Ship* ship)
{
    request(ship, DOCK, false);
}

void shipAnimMothershipOpen(Ship* mothership)
{
    request(mothership, DOOR, true);
}

void shipAnimMothershipClose(Ship* mothership)
{
    request(mothership, DOOR, false);
}

void shipAnimSpecialOpen(Ship* host)
{
    request(host, SPECIAL, true);
}

void shipAnimSpecialClose(Ship* host)
{
    request(host, SPECIAL, false);
}

void shipAnimGunsOpenAll(const SelectionList* ships)
{
    // Ships whose type lacks the movement are passed over by request, so a mixed selection can be
    // given.
    forEach(ships, shipAnimGunsOpen);
}

void shipAnimGunsCloseAll(const SelectionList* ships)
{
    forEach(ships, shipAnimGunsClose);
}

void shipAnimDockOpenAll(const SelectionList* ships)
{
    forEach(ships, shipAnimDockOpen);
}

void shipAnimDockCloseAll(const SelectionList* ships)
{
    forEach(ships, shipAnimDockClose);
}

// Carries the door's local rotation and offset into world space through the ship's own placement.
// The outputs are written on success alone; a return of 0 leaves them as they were.
int32_t shipAnimHangarDoorSet(Ship* ship, Matrix3* rotation, Vector3* position)
{
    const MadAnimInfo* info = infoOf(ship);
    if (ship->animation == nullptr || info == nullptr || info->header == nullptr) {
        return 0;
    }
    // The same name is looked up in the animation header and in the mesh, since madNodeMatrixGet
    // takes an index from both.
    const int32_t channel = madChannelFind(info->header, "Hangardoor");
    const int32_t node = meshNodeIndexFind(staticsOf(ship), "Hangardoor");
    if (channel < 0 || node < 0) {
        return 0;
    }
    Matrix3 r;
    Vector3 t;
    madNodeMatrixGet(&r, &t, ship, node, channel);
    mat3Multiply(rotation, &ship->rotation, &r);
    Vector3 offset;
    // The offset is turned with the ship before the position is added. For an unrotated ship at
    // (100, 0, 0) and a local offset of (0, 0, 50), the door is at (100, 0, 50).
    mat3TransformVec(&offset, &ship->rotation, &t);
    *position = vecAdd(offset, ship->position);
    return 1;
}
