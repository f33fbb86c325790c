// The sensors map's blobs: each cluster of the universe drawn as its
// sensors see it.  A blob that holds a ship of the player or an ally (or,
// with a SensorArray, any uncloaked enemy) gets a translucent disc coloured
// by its height and distance, and its members drawn one by one; the others
// lie in the fog of war, where enemy ships show only as one dot per
// sub-cluster that asteroids or clouds do not hide.  Also the hover blob
// under the mouse and the smallest asteroids.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

#include "audio/soundevent.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/ping.h"
#include "ingame/sm.h"
#include "ingame/smlocal.h"
#include "ingame/to.h"
#include "net/alliance.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/color.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/light.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "render/teamcolor.h"
#include "script/sp.h"
#include "shiptypes/gravwell.h"
#include "ui/mouse.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"

namespace {

// Blob flags read here.
// Second device-flag word: the device draws no faded rings.
constexpr uint32_t DEVICE_NO_FADED_RINGS = 0x4;
constexpr uint32_t BLOB_FRIENDLY = 0x10, BLOB_WATCHED = 0x20, BLOB_ENEMY_SEEN = 0x2000;
constexpr uint32_t SOF_REMOVED = SOF_Hidden;
// The script's special flags, bits 12-13: hidden, shown allied, shown friendly.
constexpr uint16_t SPECIAL_SENSORS_MASK = 0x3000, SPECIAL_HIDDEN = 0x1000, SPECIAL_ALLIED = 0x2000,
                   SPECIAL_FRIENDLY = 0x3000;
// Derelict types drawn in colours of their own.
constexpr int32_t SM_CRATE = 2, SM_PRISON_SHIP_OLD = 14;
// The campaign's mission whose old prison ship shows as the player's.
constexpr int32_t SM_PRISON_MISSION = 8;
// Asteroids larger than this get a big dot.
constexpr float SM_BIG_ASTEROID = 45.0f;
// A disc is drawn only while the blob is smaller than this on screen.
constexpr float SM_DISC_MAX_RADIUS = 5.0f;
// Pixel offsets are held within this distance of the screen's centre.
constexpr float SM_PIXELS_MAX = 100000.0f;

// A blob of this frame: its squared distance from the eye and where it lies
// on screen.
struct SmBlobEntry {
    Blob* blob;
    float distanceSq;
    float sx, sy, sr;
    ColorRGBA colour;
    int32_t hidden; // enemy ships the fog of war hides this frame
};
// Per program: reused from frame to frame, grown to the largest blob count.
SmBlobEntry* smBlobArray = nullptr;
int32_t smBlobCount = 0, smBlobCapacity = 0;

// The fog of war's sub-clusters of a blob, rebuilt at most every
// smFOWBlobUpdateTime; an entry whose blob was not drawn in a frame goes.
// The nodes of a list point back at it, so an entry never moves: the cache
// is a linked list.
struct SmFogEntry {
    const Blob* blob;
    LinkedList subs;
    float built;
    int32_t seen;
};
std::list<SmFogEntry> smFogCache;
// The move cursor's blob highlight has sounded (until the cursor leaves).
int32_t smBlobHighlightSounded = 0;
constexpr uint32_t SM_SOUND_BLOB_HIGHLIGHT = 267;

struct SmFrame {
    const Camera* camera;
    const Matrix4* modelView;
    const Matrix4* projection;
    int32_t width, height;
};

ColorRGBA smGlobal(TeamColorGlobal which)
{
    return teamColorGlobals[which];
}

bool smSpecialIs(const UnivObject* object, uint16_t value)
{
    return (object->special & SPECIAL_SENSORS_MASK) == value;
}

// The dot colour of a ship as its owner stands to the local player.
ColorRGBA smShipColour(const Ship* ship)
{
    if (smSpecialIs(ship, SPECIAL_ALLIED)) {
        return smGlobal(TEAM_COLOR_ALLIED);
    }
    if (smSpecialIs(ship, SPECIAL_FRIENDLY) || ship->owner == universe.curPlayer) {
        return smGlobal(TEAM_COLOR_FRIENDLY);
    }
    return allianceShipIsFriendly(ship, universe.curPlayer) != 0 ? smGlobal(TEAM_COLOR_ALLIED)
                                                                 : smGlobal(TEAM_COLOR_HOSTILE);
}

// A cloud's resource mark: a soft dot where its centre lies on screen.
void smResourceMark(const SmFrame& frame, const UnivObject* object)
{
    float sx, sy, sr;
    selPointScreenProject(frame.modelView, frame.projection, &object->position, 1.0f, &sx, &sy, &sr);
    if (int32_t x, y; sr > 0.0f && smScreenPixel(sx, sy, &x, &y)) {
        primEnter2D();
        primSoftDot4x4(x, y, smGlobal(TEAM_COLOR_RESOURCE));
        primLeave2D();
    }
}

// The object's screen data for this frame (what picking reads), for the
// objects that keep it.
void smProject(const SmFrame& frame, UnivObject* object)
{
    if ((object->flags & SOF_TakesDamage) != 0) {
        selShipsScreenProject(frame.modelView, frame.projection, object);
    }
}

bool smIsCloud(uint32_t objtype)
{
    return objtype == OBJ_NebulaType || objtype == OBJ_GasType || objtype == OBJ_DustType;
}

BlobList* smMembers(const Blob* blob)
{
    return blob->members;
}

// An asteroid: a big dot for the big ones.
void smAsteroidDot(const UnivObject* object)
{
    const float size = object->statics != nullptr && object->statics->collision.collspheresize > SM_BIG_ASTEROID
                           ? 2.0f
                           : 1.0f;
    smDot(&object->position, object->screenX, object->screenY, object->screenRadius, size,
          smGlobal(TEAM_COLOR_RESOURCE));
}

bool smDerelictIs(const UnivObject* object, int32_t type)
{
    return static_cast<const Derelict*>(object)->derelictType == type;
}

// An own gravity well generator's field while it is on.
void smGravityWellDraw(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (ship->shipType == GravWellGenerator && statics->typeStaticData != nullptr &&
        gravWellGeneratorState(ship) == GRAVWELL_ON) {
        const float radius = static_cast<const GravWellGeneratorStatics*>(statics->typeStaticData)->GravWellRadius;
        mrSphereDraw(ship, radius, TW_GRAVWELL_SPHERE_COLOUR);
    }
}

// A mesh when the object's kind has one on the map and its level of detail
// gives one: true then, drawn or not.
bool smMeshShown(const SmFrame& frame, UnivObject* object, bool drawn)
{
    if (!smMeshWanted(object)) {
        return false;
    }
    const LodLevel* level = smMeshLevel(frame.camera, object);
    if (level == nullptr) {
        return false;
    }
    if (drawn) {
        smMeshDraw(frame.camera, object, level);
    }
    return true;
}

void smBlobMembersDraw(const SmFrame& frame, const Blob* blob, ColorRGBA blobColour)
{
    BlobList* members = smMembers(blob);
    if (members == nullptr) {
        return;
    }
    const float period = smTweaks.selectedFlashSpeed;
    const bool flashing = period > 0.0f && std::fmod(universe.time, period) > period / 2.0f;
    UnivObject** entries = bobListEntries(members);
    for (int32_t i = 0; i < members->count; ++i) {
        UnivObject* object = entries[i];
        smProject(frame, object);
        const uint32_t type = object->objtype;
        if (type == OBJ_ShipType) {
            auto* ship = static_cast<Ship*>(object);
            if (smShowNonResources == 0 || (object->flags & SOF_REMOVED) != 0) {
                continue;
            }
            const bool own = ship->owner == universe.curPlayer;
            const bool friendly = own || allianceShipIsFriendly(ship, universe.curPlayer) != 0;
            const bool cloaked = (object->flags & SOF_Cloaked) != 0;
            const bool flash = flashing && selListHasShip(selCurrent, ship) != 0;
            ColorRGBA colour = smShipColour(ship);
            smShipOverlayMark(ship, colour);
            if (own && smTacticalOverlayShown != 0) {
                smGravityWellDraw(ship);
            }
            if (smMeshShown(frame, object, !flash && !(cloaked && !own))) {
                continue;
            }
            if ((cloaked && !friendly) || smSpecialIs(object, SPECIAL_HIDDEN)) {
                continue;
            }
            smDot(&object->position, object->screenX, object->screenY, object->screenRadius, 2.0f,
                  flash ? blobColour : colour);
        } else if (type == OBJ_AsteroidType) {
            if (smShowResources != 0) {
                smAsteroidDot(object);
            }
        } else if (smIsCloud(type)) {
            if (smShowResources != 0) {
                smResourceMark(frame, object);
            }
        } else if (type == OBJ_DerelictType) {
            const bool shown = !smSpecialIs(object, SPECIAL_HIDDEN) && (object->flags & SOF_Cloaked) == 0;
            if (!smMeshShown(frame, object, shown) && shown) {
                const bool prison = singlePlayerGame != 0 && smDerelictIs(object, SM_PRISON_SHIP_OLD);
                primPoint3D(&object->position, smGlobal(prison ? TEAM_COLOR_FRIENDLY : TEAM_COLOR_NEUTRAL));
            }
        }
    }
}

// A covered blob: its members, the nebulae's tendrils, then the outlines
// queued for its ships.
void smBlobContentsDraw(const SmFrame& frame, const Blob* blob, ColorRGBA blobColour)
{
    smBlobMembersDraw(frame, blob, blobColour);
    smTendrilsDraw();
    primEnter2D();
    // The outlines' least scale is given in pixels.
    smIconsDraw(smTweaks.toRadius * 2.0f / float(std::max(frame.width, 1)));
    primLeave2D();
    smSquareDotsDraw();
}

// A derelict in the fog: crates in their colour; the old prison ship of the
// campaign's mission that frees it as the player's, a square dot.
void smFogDerelictDot(const SmFrame& frame, const UnivObject* object)
{
    if (singlePlayerGame != 0 && singlePlayerMission == SM_PRISON_MISSION &&
        smDerelictIs(object, SM_PRISON_SHIP_OLD)) {
        float sx, sy, sr;
        selPointScreenProject(frame.modelView, frame.projection, &object->position, 1.0f, &sx, &sy, &sr);
        smSquareDotQueue(sx, sy, smGlobal(TEAM_COLOR_FRIENDLY));
        return;
    }
    primPoint3D(&object->position, smGlobal(smDerelictIs(object, SM_CRATE) ? TEAM_COLOR_CRATE : TEAM_COLOR_NEUTRAL));
}

// The fog of war keeps the enemy ships it can see and the resources.
int32_t smFogFilter(Blob*, UnivObject* object)
{
    if (object->objtype == OBJ_ShipType) {
        const auto* ship = static_cast<const Ship*>(object);
        return ship->owner != universe.curPlayer && allianceShipIsFriendly(ship, universe.curPlayer) == 0 &&
               (object->flags & (SOF_REMOVED | SOF_Cloaked)) == 0 && !smSpecialIs(object, SPECIAL_HIDDEN);
    }
    return object->objtype == OBJ_AsteroidType || object->objtype == OBJ_GasType ||
           object->objtype == OBJ_DustType;
}

SmFogEntry& smFogEntryFor(Blob* blob)
{
    for (SmFogEntry& entry : smFogCache) {
        if (entry.blob == blob) {
            entry.seen = 1;
            return entry;
        }
    }
    SmFogEntry& added = smFogCache.emplace_back(SmFogEntry{blob, {nullptr, nullptr, 0}, 0.0f, 1});
    listSetEmpty(&added.subs);
    bobCollectFiltered(&smFogBobProperties, &added.subs, blob, smFogFilter);
    added.built = universe.time;
    return added;
}

// A ratio of the concealment tests; a zero or negative weight sum hides nothing.
bool smConcealed(float cover, float weight)
{
    return weight > 0.0f && cover / weight > 1.0f;
}

// Draws the blob in the fog of war; the number of its ships that stay hidden.
int32_t smFogBlobDraw(const SmFrame& frame, Blob* blob)
{
    int32_t hidden = 0;
    SmFogEntry& fog = smFogEntryFor(blob);
    if (universe.time - fog.built >= smTweaks.fogBlobUpdateTime) {
        bobTreeFree(&fog.subs);
        bobCollectFiltered(&smFogBobProperties, &fog.subs, blob, smFogFilter);
        fog.built = universe.time;
    }
    const SmFogWeights& k = smFogWeights;
    for (ListNode* node = fog.subs.head; node != nullptr; node = node->next) {
        const auto* sub = static_cast<const Blob*>(node->object);
        if (sub->shipMass == 0.0f) {
            continue;
        }
        const float e = float(sub->enemyCapitalCount + sub->enemyStrikeCount + sub->enemyOtherCount);
        const float m = sub->shipMass;
        if (smConcealed(float(sub->asteroidCount) * k.asteroidK1 + float(sub->asteroidResources) * k.asteroidK2,
                        e * k.asteroidK3 + m * k.asteroidK4) ||
            smConcealed(float(sub->cloudResources) * k.dustGasK2, e * k.dustGasK3 + m * k.dustGasK4)) {
            hidden += int32_t(e);
            continue;
        }
        // The cluster is seen: its ships are picked where its centre lies.
        float sx, sy, sr;
        selPointScreenProject(frame.modelView, frame.projection, &sub->centre, 1.0f, &sx, &sy, &sr);
        if (BlobList* subMembers = sub->members; subMembers != nullptr) {
            UnivObject** ships = bobListEntries(subMembers);
            for (int32_t i = 0; i < subMembers->count; ++i) {
                if (ships[i]->objtype == OBJ_ShipType) {
                    ships[i]->screenX = sx;
                    ships[i]->screenY = sy;
                }
            }
        }
        smDot(&sub->centre, sx, sy, sr, 2.0f, smGlobal(TEAM_COLOR_HOSTILE));
    }
    BlobList* members = smMembers(blob);
    if (members == nullptr) {
        return hidden;
    }
    UnivObject** entries = bobListEntries(members);
    for (int32_t i = 0; i < members->count; ++i) {
        UnivObject* object = entries[i];
        smProject(frame, object);
        if (object->objtype == OBJ_ShipType) {
            hidden += (object->flags & (SOF_REMOVED | SOF_Cloaked)) != 0 || smSpecialIs(object, SPECIAL_HIDDEN) ? 1 : 0;
        } else if (object->objtype == OBJ_AsteroidType && smShowResources != 0) {
            smAsteroidDot(object);
        } else if ((object->objtype == OBJ_GasType || object->objtype == OBJ_DustType) && smShowResources != 0) {
            smResourceMark(frame, object);
        } else if (object->objtype == OBJ_DerelictType) {
            smFogDerelictDot(frame, object);
        }
    }
    smSquareDotsDraw();
    return hidden;
}

// The move mode's marks: a foot line from each blob that holds ships the
// player sees down (or up) to the move plane, with a circle at its foot.
// The blob nearest the move cursor is marked when the cursor lies within
// half its radius; true then.
bool smMoveMarksDraw(int32_t sensorLevel, int32_t nearest, float nearestDistance)
{
    const float planeZ = mvPlanePoint.z;
    const PlayerRecord* local = universe.curPlayer;
    const bool living = local != nullptr && local->state == 0;
    const bool cursorOn = nearest >= 0 && nearestDistance < smBlobArray[nearest].blob->radius / 2.0f;
    for (int32_t i = 0; i < smBlobCount; ++i) {
        const SmBlobEntry& entry = smBlobArray[i];
        const Blob* blob = entry.blob;
        const int32_t enemies = blob->enemyCapitalCount + blob->enemyStrikeCount + blob->enemyOtherCount;
        const bool onBlob = cursorOn && i == nearest;
        ColorRGBA colour;
        if ((blob->flags & (BLOB_FRIENDLY | BLOB_WATCHED)) != 0 || sensorLevel == 2) {
            if (enemies + blob->friendlyShipCount == 0) {
                continue;
            }
            colour = blob->friendlyShipCount == 0 ? TW_MOVE_ENEMY_COLOR
                                                   : (onBlob ? TW_SHIP_LINE_CLOSEST_COLOR : TW_MOVE_PIZZA_COLOR);
        } else {
            if (!living || enemies <= entry.hidden) {
                continue;
            }
            colour = onBlob ? TW_SHIP_LINE_CLOSEST_COLOR : TW_MOVE_ENEMY_COLOR;
        }
        if (colour == 0xFF000000u || std::fabs(blob->centre.z - planeZ) < smTweaks.shortFootLength) {
            continue;
        }
        const Vector3 foot = {blob->centre.x, blob->centre.y, planeZ};
        primLine3D(&blob->centre, &foot, colour);
        primCircleFrameZ3D(&foot, smTweaks.blobCircleSize, mvCircleSegments(entry.sr), colour);
    }
    return cursorOn;
}

void smFogCacheSweep()
{
    for (auto entry = smFogCache.begin(); entry != smFogCache.end();) {
        if (entry->seen == 0) {
            bobTreeFree(&entry->subs);
            entry = smFogCache.erase(entry);
        } else {
            entry->seen = 0;
            ++entry;
        }
    }
}

// Nearest blob first.
bool smBlobDistanceCompare(const SmBlobEntry& a, const SmBlobEntry& b)
{
    return a.distanceSq < b.distanceSq;
}

// How far the move interface's plane point lies from the blob's centre, in
// x and y only (|dx| + |dy|).
float smBlobMoveCursorDistance(const Blob* blob)
{
    return std::fabs(mvPlanePoint.x - blob->centre.x) + std::fabs(mvPlanePoint.y - blob->centre.y);
}

void smBlobArrayFill(const Camera* camera, const LinkedList* blobs)
{
    if (smBlobCapacity < int32_t(blobs->count)) {
        smBlobCapacity = int32_t(blobs->count);
        smBlobArray = static_cast<SmBlobEntry*>(
            memResize(smBlobArray, sizeof(SmBlobEntry) * size_t(smBlobCapacity), 0));
    }
    smBlobCount = 0;
    for (ListNode* node = blobs->head; node != nullptr && smBlobCount < smBlobCapacity; node = node->next) {
        auto* blob = static_cast<Blob*>(node->object);
        smBlobArray[smBlobCount++] = {blob, vecLengthSquared(vecSub(blob->centre, camera->eyeposition)), 0.0f,
                                      0.0f, 0.0f, 0, 0};
    }
    std::stable_sort(smBlobArray, smBlobArray + smBlobCount, smBlobDistanceCompare);
}

bool smCovered(const Blob* blob, int32_t sensorLevel)
{
    return (blob->flags & (BLOB_FRIENDLY | BLOB_WATCHED)) != 0 ||
           (sensorLevel == 2 && (blob->flags & BLOB_ENEMY_SEEN) != 0);
}

} // namespace

bool smScreenPixel(float sx, float sy, int32_t* x, int32_t* y)
{
    if (!std::isfinite(sx) || !std::isfinite(sy)) {
        return false;
    }
    const float w = float(mainScreenWidth), h = float(mainScreenHeight);
    *x = mainScreenWidth / 2 + int32_t(std::clamp(w * sx / 2.0f, -SM_PIXELS_MAX, SM_PIXELS_MAX));
    *y = mainScreenHeight / 2 - int32_t(std::clamp(h * sy / 2.0f, -SM_PIXELS_MAX, SM_PIXELS_MAX));
    return true;
}

int32_t smSensorLevel()
{
    const PlayerRecord* local = universe.curPlayer;
    if (local == nullptr) {
        return 0;
    }
    if (local->state != 0) {
        return 2;
    }
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if (ship->owner == local && ship->shipType == SensorArray && (ship->flags & SOF_Dead) == 0) {
            return 2;
        }
    }
    return 0;
}

Blob* smBlobsDraw(const Camera* camera, const LinkedList* blobs, const Matrix4* modelView,
                  const Matrix4* projection, int32_t sensorLevel)
{
    const SmFrame frame = {camera, modelView, projection, mainScreenWidth, mainScreenHeight};
    Blob* hover = nullptr;
    std::memset(toClassPresence, 0, sizeof toClassPresence);
    smDotsBegin();
    smBlobArrayFill(camera, blobs);
    if (smBlobCount == 0) {
        smFogCacheSweep();
        return nullptr;
    }
    float nearest = smBlobArray[0].distanceSq, farthest = smBlobArray[smBlobCount - 1].distanceSq, maxZ = 0.0f;
    int32_t nearestToCursor = -1;
    float cursorDistance = 0.0f;
    for (int32_t i = 0; i < smBlobCount; ++i) {
        maxZ = std::max(maxZ, std::fabs(smBlobArray[i].blob->centre.z));
        const float d = smBlobMoveCursorDistance(smBlobArray[i].blob);
        if (nearestToCursor < 0 || d < cursorDistance) {
            nearestToCursor = i;
            cursorDistance = d;
        }
    }
    float near = std::sqrt(nearest), far = std::sqrt(farthest);
    if (near >= far) {
        near = far - 1.0f;
    }
    const float cueStart = near - smTweaks.closestMargin, cueEnd = far + smTweaks.farthestMargin;

    primEnter2D();
    // The in-house renderer's stipple would break the translucent discs.
    const bool stipple = glCapMrx.inHouse != 0 && glDll.glIsEnabled(GL_POLYGON_STIPPLE) != 0;
    if (stipple) {
        glDll.glDisable(GL_POLYGON_STIPPLE);
    }
    int32_t hoverDistance = 0;
    for (int32_t i = smBlobCount - 1; i >= 0; --i) {
        SmBlobEntry& entry = smBlobArray[i];
        const Blob* blob = entry.blob;
        selPointScreenProject(modelView, projection, &blob->centre, blob->radius, &entry.sx, &entry.sy, &entry.sr);
        if (!(entry.sr > 0.0f)) {
            continue;
        }
        int32_t x, y;
        if (!smScreenPixel(entry.sx, entry.sy, &x, &y)) {
            continue;
        }
        const int32_t r = int32_t(std::min(float(frame.width) * entry.sr / 2.0f, SM_PIXELS_MAX));
        if (smCovered(blob, sensorLevel)) {
            const float z = blob->centre.z;
            const float weight = maxZ > 0.0f ? std::fabs(z) / maxZ : 0.0f;
            const ColorRGBA height = z > 0.0f ? colorBlend(smCurBlobColorHigh, smCurBlobColor, weight)
                                              : colorBlend(smCurBlobColorLow, smCurBlobColor, weight);
            const float f = std::clamp((std::sqrt(entry.distanceSq) - cueStart) / (cueEnd - cueStart), 0.0f, 1.0f);
            entry.colour = colorBlend(smCurClearColor, height, f);
            if (entry.sr <= SM_DISC_MAX_RADIUS) {
                const float outer = smCircleBorder * entry.sr;
                const int32_t segments = mvCircleSegments(outer);
                const int32_t outerPixels = int32_t(std::min(outer * float(frame.width) / 2.0f, SM_PIXELS_MAX));
                if (fuzzyBlobs != 0 && (mainRendererCaps2 & DEVICE_NO_FADED_RINGS) == 0) {
                    primRingFade2D(x, y, r, outerPixels, segments, entry.colour);
                } else {
                    primCircleFill2D(x, y, outerPixels, segments, entry.colour);
                }
            }
        }
        if (std::abs(mouseCursorX - x) <= r && std::abs(mouseCursorY - y) <= r) {
            const int32_t distance = std::abs(x - mouseCursorX) + std::abs(y - mouseCursorY);
            if (hover == nullptr || distance < hoverDistance) {
                hover = entry.blob;
                hoverDistance = distance;
            }
        }
    }
    if (stipple) {
        glDll.glEnable(GL_POLYGON_STIPPLE);
    }
    primLeave2D();
    lightPositionsApply();
    rndSetLighting(0);
    rndSetTexturing(0);
    const Vector3 planeCentre = {smCamera.lookatpoint.x, smCamera.lookatpoint.y, 0.0f};
    smWorldPlaneDraw(&planeCentre, 1, smCurWorldPlaneColor);
    smCompassDraw(camera, modelView, projection, smCurFarDistance);
    primEnter2D();
    smCompassLabelsDraw();
    primLeave2D();
    smBlobNamesBegin();
    for (int32_t i = 0; i < smBlobCount; ++i) {
        SmBlobEntry& entry = smBlobArray[i];
        if (smCovered(entry.blob, sensorLevel)) {
            smBlobContentsDraw(frame, entry.blob, entry.colour);
            if (int32_t x, y; entry.sr > 0.0f && smScreenPixel(entry.sx, entry.sy, &x, &y)) {
                const float below = std::min(float(frame.width) * entry.sr / 2.0f, float(frame.height));
                smBlobNameDraw(entry.blob, x, y + int32_t(below));
            }
        } else {
            entry.hidden = smFogBlobDraw(frame, entry.blob);
        }
    }
    smBlobNamesEnd();
    if (smStaticLevel > 10) {
        smStaticDraw(modelView, projection);
    }
    if (smShowResources != 0) {
        for (ListNode* node = universe.minorObjects.head; node != nullptr; node = node->next) {
            const auto* object = static_cast<const UnivObject*>(node->object);
            primPoint3D(&object->position, smGlobal(TEAM_COLOR_RESOURCE));
        }
    }
    const bool cursorOn = mvMode != MV_OFF && smMoveMarksDraw(sensorLevel, nearestToCursor, cursorDistance);
    if (cursorOn && smBlobHighlightSounded == 0) {
        soundEventPlaySound(nullptr, SM_SOUND_BLOB_HIGHLIGHT, nullptr);
        smBlobHighlightSounded = 1;
    } else if (!cursorOn) {
        smBlobHighlightSounded = 0;
    }
    smFogCacheSweep();
    primEnter2D();
    pingsDraw(camera, modelView, projection, &smViewRect);
    primLeave2D();
    return hover;
}

void smDrawStateFree()
{
    for (SmFogEntry& entry : smFogCache) {
        bobTreeFree(&entry.subs);
    }
    smFogCache.clear();
    if (smBlobArray != nullptr) {
        memRelease(smBlobArray);
    }
    smBlobArray = nullptr;
    smBlobCount = 0;
    smBlobCapacity = 0;
}
