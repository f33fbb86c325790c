// Gravity well generators: the field, the ships it holds and the spent
// generator's self-destruct.
#include "shiptypes/gravwell.h"

#include <cstring>

#include "audio/chatter.h"
#include "audio/speech.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/sgchunk.h"
#include "core/tweak.h"
#include "effects/etg.h"
#include "orders/sel.h"
#include "render/shipanim.h"
#include "shiptypes/attack.h"
#include "universe/bob.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

// Runs a field that catches fighters and corvettes near a generator, brakes them, then spins them
// and applies a force along the line from the generator. Special activation switches the field on
// and off; the frame update counts its running time, scans for ships and moves those in heldShips.
// A catch sets flags on the ship that release clears again, so a live ship has to leave the list
// through release. Once the running time is used up, the generator frees its ships and waits for
// its death time. Saves store held ships as indexes, which the load fix turns back into pointers.
constexpr uint32_t SPEECH_FIELD_ON = 0x4000419;
constexpr uint32_t SPEECH_FIELD_SPENT = 0x200041a;
constexpr int32_t CHATTER_CAUGHT = 39;
constexpr int32_t CHATTER_FIELD_OFF = 40;
constexpr float SELF_DESTRUCT_DELAY = 3.5f;
// The square of 50, compared with a squared length so that no root is needed.
constexpr float BRAKED_SPEED_SQ = 2500.0f;
// Bounds the rotation speed on each axis, in both directions, within which a held ship still gets
// torque.
constexpr float SPIN_LIMIT = 0.7f;
constexpr float ATTACK_FAR = 4000.0f;
constexpr float ATTACK_NEAR = 3000.0f;
// The end time of an effect that runs until it is ended.
constexpr float ENDLESS_EFFECT = 999999.0f;
// The caught effect comes again 3 to 5 s later, drawn from the effects' stream.
constexpr int CAUGHT_EFFECT_STREAM = 1;
constexpr float CAUGHT_EFFECT_PAUSE = 3.0f;
constexpr float CAUGHT_EFFECT_PAUSE_SPREAD = 2.0f;
// The ship may not fire (flags3).
constexpr uint32_t SHIP3_MayNotFire = 0x2;
// Held ships a saved generator may list: no more than a game holds ships.
constexpr int32_t GRAVWELL_HELD_MAX = 1 << 16;

GravWellGeneratorStatics gravStaticsRecords[2];

const GravWellGeneratorStatics gravTemplate = {};
// GravWellRadiusSqr is missing from the table because the static load derives it from
// GravWellRadius.
const TweakStructEntry gravKeys[] = {
    TWEAK_FIELD(gravTemplate, GravWellRadius, tweakReadReal),
    TWEAK_FIELD(gravTemplate, OperationTime, tweakReadReal),
    TWEAK_FIELD(gravTemplate, EffectConstant, tweakReadReal),
    TWEAK_FIELD(gravTemplate, scanrate, tweakReadUint),
    TWEAK_FIELD(gravTemplate, repulseForce, tweakReadReal),
    TWEAK_FIELD(gravTemplate, warmupdowntime, tweakReadReal),
    TWEAK_FIELD(gravTemplate, xrot, tweakReadReal),
    TWEAK_FIELD(gravTemplate, yrot, tweakReadReal),
    TWEAK_FIELD(gravTemplate, zrot, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// The load function is the tag that makes the cast of typeStaticData valid; other ship types get
// null.
const GravWellGeneratorStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != gravWellGeneratorStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const GravWellGeneratorStatics*>(statics->typeStaticData);
}

void speechFor(Ship* ship, uint32_t event)
{
    speechEventRequest(ship, event, 0, 0, ship->owner != nullptr ? ship->owner->index : 0, 0, 0.0f, 0);
}

void chatterFor(Ship* ship, int32_t event)
{
    // The owner is tested for null first, so an ownerless ship cannot match an unset current
    // player.
    if (ship->owner != nullptr && ship->owner == universe.curPlayer && chatterCanSay(event, ship) != 0) {
        chatterSay(-1, event, ship, -1);
    }
}

// The event's effect on the ship, when the ship is drawn: its entry by the
// ship's level of detail, scaled by the given size.
Effect* effectStart(Ship* ship, int32_t event, float size)
{
    const EtgEventList* list = etgSpecialPurposeEffects[event];
    // Null is a normal result, as for a ship that is not drawn, and callers must accept it.
    if (list == nullptr || list->count <= 0 || !univIsDrawListMember(ship)) {
        return nullptr;
    }
    // A level of detail past the end takes the last entry: with 3 entries, level 5 uses entry 2.
    EtgEffectDef* definition = list->effects[ship->lod < list->count ? ship->lod : list->count - 1];
    if (definition == nullptr || etgRateLimitHit(definition) != 0) {
        return nullptr;
    }
    uint32_t sizeBits;
    // The parameters are passed as 32-bit words, so the float's bits are copied unchanged rather
    // than converted to an integer.
    std::memcpy(&sizeBits, &size, sizeof sizeBits);
    const uint32_t parameters[1] = {sizeBits};
    return etgStartEffect(definition, ship, nullptr, nullptr, nullptr, ship->drawScale,
                          EFFECT_FollowPosition | EFFECT_FollowOrientation | EFFECT_FollowVelocity, 1, parameters);
}

// The effect's end time (its second variable); 0 when it has none.
float effectEndTime(const Effect* effect)
{
    const auto* definition = reinterpret_cast<const EtgEffectDef*>(effect->statics);
    float end = 0.0f;
    // The second variable takes bytes 4 to 7, so the definition must have at least 8 bytes of
    // variables.
    if (definition != nullptr && definition->variableSize >= 8) {
        std::memcpy(&end, effect->variables + 4, sizeof end);
    }
    return end;
}

void fieldEffectStart(Ship* ship, GravWellGeneratorData* data)
{
    Effect* effect = effectStart(ship, EGT_GRAVWELL_ON, univShipStaticsOf(ship)->collision.collspheresize);
    // Only an endless effect is remembered, since one with an end time runs out by itself and the
    // kept pointer would outlive it. The exact comparison works because a float holds 999999
    // without rounding. While the pointer stays null, the frame update tries again at its next
    // scan.
    data->fieldEffect = effect != nullptr && effectEndTime(effect) == ENDLESS_EFFECT ? effect : nullptr;
}

void fieldEffectEnd(GravWellGeneratorData* data)
{
    if (data->fieldEffect != nullptr) {
        etgEffectEnd(data->fieldEffect);
    }
    // Cleared so that a second call does nothing and a later scan can start a new effect.
    data->fieldEffect = nullptr;
}

// Gives the ship back its engines and its guns, then frees the record, so the caller must not
// touch held or its node afterwards. The flags are plain bits, not counts: if two generators hold
// the same ship, one release clears them for both until the other sets them again.
void release(GravWellHeld* held)
{
    if (Ship* ship = held->ship) {
        ship->enginesOff &= uint8_t(~1u);
        ship->turnHoldFlags &= uint8_t(~1u);
        ship->flags3 &= ~SHIP3_MayNotFire;
    }
    listNodeDetach(&held->node);
    memRelease(held);
}

void releaseAll(GravWellGeneratorData* data)
{
    // The head is read afresh on each pass because release has just freed the previous one.
    while (data->heldShips.head != nullptr) {
        release(static_cast<GravWellHeld*>(data->heldShips.head->object));
    }
}

// Matches by pointer; catchShip relies on this to keep a single record per ship in a generator's
// list.
GravWellHeld* heldOf(const GravWellGeneratorData* data, const Ship* ship)
{
    for (ListNode* node = data->heldShips.head; node != nullptr; node = node->next) {
        auto* held = static_cast<GravWellHeld*>(node->object);
        if (held->ship == ship) {
            return held;
        }
    }
    return nullptr;
}

float spinDraw(float rate)
{
    const uint32_t u = rngNext(RNG_UNIVERSE_STREAM);
    // Spreads the draw evenly between -rate and rate. With rate 0.4, a draw of 0 gives -0.4, a
    // draw at half the range gives 0, and one at three quarters gives 0.2.
    return -rate + float(double(u) / 4294967296.0) * 2.0f * rate;
}

GravWellHeld* heldNew(Ship* ship)
{
    auto* held = static_cast<GravWellHeld*>(memAlloc(sizeof(GravWellHeld), 0));
    // A zero nextEffectTime makes the caught effect due at the first hold step.
    std::memset(static_cast<void*>(held), 0, sizeof *held);
    held->ship = ship;
    return held;
}

void catchShip(GravWellGeneratorData* data, const GravWellGeneratorStatics* s, Ship* ship)
{
    if ((ship->flags & SOF_Dead) != 0) {
        return;
    }
    if (heldOf(data, ship) == nullptr) {
        chatterFor(ship, CHATTER_CAUGHT);
        GravWellHeld* held = heldNew(ship);
        held->heldState = GRAVWELL_BRAKING;
        // Three draws come from the universe stream per new catch, in the order x, y, z; changing
        // their number or order shifts what later users of that stream get.
        held->spinX = spinDraw(s->xrot);
        held->spinY = spinDraw(s->yrot);
        held->spinZ = spinDraw(s->zrot);
        listAppend(&data->heldShips, &held->node, held);
    }
    // Set on each scan that finds the ship, not just on the first catch, so it returns after
    // another generator's release has cleared it.
    ship->flags3 |= SHIP3_MayNotFire;
}

// Goes through the ships of the whole universe without asking who owns them, so the generator's
// own side is caught too. Fighters and corvettes count, except SalCapCorvette. Ships already held
// are passed to catchShip again, which keeps their record.
void scan(const Ship* generator, GravWellGeneratorData* data, const GravWellGeneratorStatics* s)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
        if ((shipClass == CLASS_Corvette || shipClass == CLASS_Fighter) && ship->shipType != SalCapCorvette &&
            vecDistanceSquared(ship->position, generator->position) <= s->GravWellRadiusSqr) {
            catchShip(data, s, ship);
        }
    }
}

void holdStep(const Ship* generator, GravWellHeld* held, const GravWellGeneratorStatics* s)
{
    Ship* ship = held->ship;
    const Vector3 d = vecSub(ship->position, generator->position);
    if (universe.time >= held->nextEffectTime) {
        effectStart(ship, EGT_CAUGHT_GRAVWELL, univShipStaticsOf(ship)->collision.collspheresize);
        // A draw at half the range gives a pause of 3 + 1 = 4 s. The time moves on even when no
        // effect could be started.
        held->nextEffectTime = universe.time + CAUGHT_EFFECT_PAUSE +
                               float(rngNext(CAUGHT_EFFECT_STREAM)) * CAUGHT_EFFECT_PAUSE_SPREAD / 4294967296.0f;
    }
    // Renewed each frame while the ship is held; release clears the bit.
    ship->enginesOff |= 1u;
    switch (held->heldState) {
    case GRAVWELL_BRAKING:
        // The speed shrinks by a factor per update. With EffectConstant 0.9, a speed of 100 falls
        // to about 53 after six updates and 48 after the seventh, which ends the braking. A factor
        // of 1 or more would never bring a fast ship below the limit.
        ship->velocity = vecScaled(ship->velocity, s->EffectConstant);
        if (vecLengthSquared(ship->velocity) < BRAKED_SPEED_SQ) {
            held->heldState = GRAVWELL_HELD;
        }
        break;
    case GRAVWELL_HELD: {
        ship->passiveCheck = 0;
        // Torque that something else has already put on the ship is left alone. Otherwise an axis
        // gets its drawn spin only while its speed is inside the limit, so the rotation does not
        // keep building up.
        if (ship->torque.x == 0.0f && ship->torque.y == 0.0f && ship->torque.z == 0.0f) {
            const float spins[3] = {held->spinX, held->spinY, held->spinZ};
            const float speeds[3] = {ship->rotationSpeed.x, ship->rotationSpeed.y, ship->rotationSpeed.z};
            float* torque[3] = {&ship->torque.x, &ship->torque.y, &ship->torque.z};
            for (int axis = 0; axis < 3; axis++) {
                if (speeds[axis] > -SPIN_LIMIT && speeds[axis] < SPIN_LIMIT) {
                    *torque[axis] = spins[axis];
                }
            }
        }
        const float length = vecLength(&d);
        // The force has the same strength at any distance: an offset of (300, 0, 400) with
        // repulseForce 1000 gives (600, 0, 800). A ship exactly at the generator's position has no
        // direction, so it gets no force and the division by zero is avoided.
        ship->force = length > 0.0f ? vecScaled(d, s->repulseForce / length) : Vector3{0.0f, 0.0f, 0.0f};
        break;
    }
    default: debugFatalExitf(__FILE__, __LINE__, "Unknown gravwellgenerator stopping state %d", held->heldState);
    }
}

} // namespace

// typeData is raw storage, so both the ship type and its size are checked before the cast. The
// functions below treat null as not being a generator.
GravWellGeneratorData* gravWellGeneratorData(const Ship* ship)
{
    if (ship->shipType != GravWellGenerator || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(GravWellGeneratorData))) {
        return nullptr;
    }
    return reinterpret_cast<GravWellGeneratorData*>(ship->typeData);
}

int32_t gravWellGeneratorState(const Ship* generator)
{
    const GravWellGeneratorData* data = gravWellGeneratorData(generator);
    return data != nullptr && data->fieldOn != 0 ? GRAVWELL_ON : 0;
}

void gravWellGeneratorStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    GravWellGeneratorStatics* record = &gravStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    *record = GravWellGeneratorStatics{};
    tweakFileLoadStruct(directory, fileName, gravKeys, record);
    // Has to follow the file load, which supplies the radius; the distance tests compare squares.
    record->GravWellRadiusSqr = record->GravWellRadius * record->GravWellRadius;
    statics->typeStaticData = record;
}

void gravWellGeneratorCreate(Ship* ship)
{
    if (GravWellGeneratorData* data = gravWellGeneratorData(ship)) {
        *data = GravWellGeneratorData{};
        // Must come after the assignment, which overwrites the list header as well.
        listSetEmpty(&data->heldShips);
    }
}

// Frees the records without reading the ships they point at, so flags set on those ships stay set.
// Handing the ships back is the work of releaseAll, which gravWellGeneratorDied calls.
void gravWellGeneratorDestroy(Ship* ship)
{
    if (GravWellGeneratorData* data = gravWellGeneratorData(ship)) {
        while (data->heldShips.head != nullptr) {
            auto* held = static_cast<GravWellHeld*>(data->heldShips.head->object);
            listNodeDetach(&held->node);
            memRelease(held);
        }
    }
}

// Uses fixed distances, whatever the ship's tactics.
void gravWellGeneratorAttack(Ship* ship, UnivObject* target, float)
{
    attackFlyAndFire(ship, target, ATTACK_FAR, ATTACK_NEAR);
}

// Works as a toggle and returns 1 whatever happens. The time used is kept between uses: with an
// OperationTime of 60 and 20 already spent, switching on again leaves 40. Once the time is used
// up, the field cannot be started.
int32_t gravWellGeneratorSpecialActivate(Ship* ship)
{
    GravWellGeneratorData* data = gravWellGeneratorData(ship);
    const GravWellGeneratorStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return 1;
    }
    if (data->fieldOn != 0) {
        gravWellGeneratorFieldStop(ship);
    } else if (data->timeOn < s->OperationTime) {
        shipAnimSpecialOpen(ship);
        speechFor(ship, SPEECH_FIELD_ON);
        data->fieldOn = 1;
        fieldEffectStart(ship, data);
    }
    return 1;
}

// Does not check whether the field is on, so a call on an idle generator would still play the
// closing animation and chatter; gravWellGeneratorSpecialActivate makes that check first.
void gravWellGeneratorFieldStop(Ship* ship)
{
    GravWellGeneratorData* data = gravWellGeneratorData(ship);
    if (data == nullptr) {
        return;
    }
    chatterFor(ship, CHATTER_FIELD_OFF);
    shipAnimSpecialClose(ship);
    data->fieldOn = 0;
    releaseAll(data);
    fieldEffectEnd(data);
    effectStart(ship, EGT_GRAVWELL_OFF, univShipStaticsOf(ship)->collision.collspheresize);
}

void gravWellGeneratorDeactivate(Ship* ship)
{
    // The test matters because activation toggles: without it, an idle generator would be switched
    // on.
    if (gravWellGeneratorState(ship) == GRAVWELL_ON) {
        gravWellGeneratorSpecialActivate(ship);
    }
}

void gravWellGeneratorFrameUpdate(Ship* ship)
{
    GravWellGeneratorData* data = gravWellGeneratorData(ship);
    const GravWellGeneratorStatics* s = staticsOf(ship);
    // A spent generator does nothing more while it waits for its death time.
    if (data == nullptr || s == nullptr || data->spent != 0) {
        return;
    }
    if (data->fieldOn != 0) {
        data->timeOn += universe.step;
        if (data->timeOn >= s->OperationTime) {
            speechFor(ship, SPEECH_FIELD_SPENT);
            // The ships go free as soon as the time runs out, not when the generator dies.
            releaseAll(data);
            ship->deathTime = universe.time + SELF_DESTRUCT_DELAY;
            data->spent = 1;
            data->fieldOn = 0;
            // Clearing the flag prevents a new selection, and the call below takes the ship out of
            // the current one.
            ship->flags = (ship->flags & ~uint32_t(SOF_Selectable)) | SOF_Salvaged;
            selShipRemove(selCurrent, ship);
            fieldEffectEnd(data);
            return;
        }
        // scanrate works as a bit mask, not as a count: 15 scans at frames 15, 31 and 47, so once
        // in 16 frames, and 0 scans in each frame.
        if ((universe.frame & s->scanrate) == s->scanrate) {
            if (data->fieldEffect == nullptr) {
                fieldEffectStart(ship, data);
            }
            scan(ship, data, s);
        }
    }
    for (ListNode* node = data->heldShips.head; node != nullptr;) {
        auto* held = static_cast<GravWellHeld*>(node->object);
        // The next node is read before release can free the record that contains this one.
        node = node->next;
        const Vector3 d = vecSub(held->ship->position, ship->position);
        // Checked each frame, not just on scan frames, so a ship that dies or gets out is let go
        // at once.
        if (vecLengthSquared(d) >= s->GravWellRadiusSqr || (held->ship->flags & SOF_Dead) != 0) {
            release(held);
        } else {
            holdStep(ship, held, s);
        }
    }
}

// Drops a ship that is leaving the game before its pointer goes stale, since the frame update
// reads each held ship. Objects that are not ships are ignored.
void gravWellGeneratorForgetShip(Ship* ship, UnivObject* leaving)
{
    GravWellGeneratorData* data = gravWellGeneratorData(ship);
    if (data == nullptr || leaving == nullptr || leaving->objtype != OBJ_ShipType) {
        return;
    }
    if (GravWellHeld* held = heldOf(data, static_cast<const Ship*>(leaving))) {
        release(held);
    }
}

void gravWellGeneratorDied(Ship* ship)
{
    if (GravWellGeneratorData* data = gravWellGeneratorData(ship)) {
        releaseAll(data);
        // An endless field effect would go on without its generator.
        fieldEffectEnd(data);
    }
}

void gravWellGeneratorSaveFix(Ship* copy)
{
    if (GravWellGeneratorData* data = gravWellGeneratorData(copy)) {
        // A pointer to a running effect means nothing in a saved copy; after loading, a scan with
        // the field on starts a new one.
        data->fieldEffect = nullptr;
    }
}

void gravWellGeneratorSaveExtra(Ship* ship)
{
    const GravWellGeneratorData* data = gravWellGeneratorData(ship);
    if (data == nullptr) {
        return;
    }
    // The count goes first because the loader reads exactly that many chunks after it.
    sgIntWrite(int32_t(data->heldShips.count));
    for (const ListNode* node = data->heldShips.head; node != nullptr; node = node->next) {
        const auto* held = static_cast<const GravWellHeld*>(node->object);
        // Zeroed so that bytes 0 to 15, which are not filled in, have a fixed content. The time of
        // the next caught effect is not saved.
        uint8_t record[GRAVWELL_HELD_CHUNK_BYTES] = {};
        sgPutU32(record + 16, uint32_t(sgObjToIndex(held->ship)));
        sgPutU32(record + 20, uint32_t(held->heldState));
        sgPutF32(record + 24, held->spinX);
        sgPutF32(record + 28, held->spinY);
        sgPutF32(record + 32, held->spinZ);
        sgChunkWrite(SG_BLOCK, record, GRAVWELL_HELD_CHUNK_BYTES);
    }
}

void gravWellGeneratorLoadExtra(Ship* ship)
{
    GravWellGeneratorData* data = gravWellGeneratorData(ship);
    if (data == nullptr) {
        return;
    }
    // The list header restored with the ship still holds addresses from the saved run, so it is
    // reset without walking or freeing anything.
    listSetEmpty(&data->heldShips);
    data->fieldEffect = nullptr;
    const int32_t count = sgIntRead();
    // The count is checked before any record is allocated, so a damaged one cannot drive the loop.
    if (count < 0 || count > GRAVWELL_HELD_MAX) {
        sgReadRefuse();
        return;
    }
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        const uint8_t* record = sgChunkRead(SG_BLOCK, GRAVWELL_HELD_CHUNK_BYTES, GRAVWELL_HELD_CHUNK_BYTES, nullptr);
        if (record == nullptr) {
            return;
        }
        const auto state = int32_t(lebytesU32(record + 20));
        // An unknown state is refused here because holdStep would end the program on it.
        if (state != GRAVWELL_BRAKING && state != GRAVWELL_HELD) {
            sgReadRefuse();
            return;
        }
        // The ship stays a save index until the fix.
        GravWellHeld* held = heldNew(reinterpret_cast<Ship*>(intptr_t(int32_t(lebytesU32(record + 16)))));
        held->heldState = state;
        held->spinX = lebytesF32(record + 24);
        held->spinY = lebytesF32(record + 28);
        held->spinZ = lebytesF32(record + 32);
        listAppend(&data->heldShips, &held->node, held);
    }
}

// Second half of loading: turns the save indexes left by gravWellGeneratorLoadExtra into ship
// pointers. It may run just once per load, because a second pass would take real pointers for
// indexes.
int32_t gravWellGeneratorLoadFix(Ship* ship)
{
    GravWellGeneratorData* data = gravWellGeneratorData(ship);
    if (data == nullptr) {
        return 0;
    }
    for (ListNode* node = data->heldShips.head; node != nullptr;) {
        auto* held = static_cast<GravWellHeld*>(node->object);
        node = node->next;
        held->ship = sgIndexToShip(int32_t(reinterpret_cast<intptr_t>(held->ship)));
        // A held record must name a ship of the file.
        if (held->ship == nullptr) {
            listNodeDetach(&held->node);
            memRelease(held);
            sgReadRefuse();
        }
    }
    return 0;
}

// Looks only at generators in the object's own blob, and answers 0 when it has none or the blob
// has no ship list. Ownership plays no part.
int32_t gravWellInField(const UnivObject* object)
{
    Blob* blob = object->blob;
    if (blob == nullptr || blob->lists[BOB_ALL_SHIPS] == nullptr) {
        return 0;
    }
    BlobList* ships = blob->lists[BOB_ALL_SHIPS];
    UnivObject** entries = bobListEntries(ships);
    for (int32_t i = 0; i < ships->count; i++) {
        const auto* ship = static_cast<const Ship*>(entries[i]);
        const GravWellGeneratorData* data = gravWellGeneratorData(ship);
        // A non-null s implies non-null data, which is why the test below may read fieldOn without
        // checking data again.
        const GravWellGeneratorStatics* s = data != nullptr ? staticsOf(ship) : nullptr;
        if (s != nullptr && data->fieldOn != 0 &&
            vecDistanceSquared(ship->position, object->position) < s->GravWellRadiusSqr) {
            return 1;
        }
    }
    return 0;
}
