// Cinematics events: what each event code does when its time comes, and the
// blocks events own.
//
// Actions marked one-shot (deaths, sounds, speech, cards, shows, camera
// cuts, backgrounds, chaining) do nothing while the events before a jump in
// play time are fired again (replaying), so that settings such as fades,
// letterbox, music and the camera hand-over take effect and one-shot things
// do not happen twice.  Object actions skip states without an object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "effects/etgrun.h"
#include "net/netcmd.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "render/btg.h"
#include "render/light.h"
#include "render/lod.h"
#include "render/mad.h"
#include "render/trail.h"
#include "script/nislocal.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "shiptypes/shiptypeops.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

namespace {

// Bit in an object's flags that the hide actions set and the show actions clear. Hiding also takes
// the object out of the draw list, so the two have to change together.
constexpr uint32_t HIDDEN_FLAG = 0x20000;
constexpr uint32_t WIDE_SCREEN_OUT_SOUND = 273;

// Global events carry object 0, so for them this yields the object of record 0, or null in a scene
// without objects. Only the cases of object events may use the result. Null also covers a record
// whose object has left the cinematic.
UnivObject* objectOf(NisPlaying* playing, const NisEvent* event)
{
    if (event->object < 0 || event->object >= playing->objectCount) {
        return nullptr;
    }
    return playing->objects[event->object].object;
}

// The type tag is what makes the downcast valid, so ship actions go through here instead of
// casting the result of objectOf. Derelicts, asteroids and effect placeholders give null, and the
// event then does nothing.
Ship* shipOf(NisPlaying* playing, const NisEvent* event)
{
    UnivObject* object = objectOf(playing, event);
    return object != nullptr && object->objtype == OBJ_ShipType ? static_cast<Ship*>(object) : nullptr;
}

// Guards the cast to ImpactObject in the health events. It accepts null, so the caller needs no
// check of its own.
bool impactable(const UnivObject* object)
{
    return object != nullptr &&
           (object->objtype == OBJ_ShipType || object->objtype == OBJ_DerelictType ||
            object->objtype == OBJ_AsteroidType || object->objtype == OBJ_DustType || object->objtype == OBJ_GasType);
}

// An object without statics counts as 0, so a health derived from it is 0 as well.
float maxHealthOf(const UnivObject* object)
{
    return object->statics != nullptr ? object->statics->maxhealth : 0.0f;
}

// Shared by the three speech events, which differ in how param 1 is read. For NIS_EV_SPEECH it
// packs an actor and a variation; for the other codes all of it is the variation and the actor is
// the caller's default.
void speechRequest(Ship* ship, const NisEvent* event, int32_t actorDefault, float delay)
{
    const auto bits = static_cast<uint32_t>(event->param[1].i);
    int32_t actor = actorDefault;
    int32_t variation = static_cast<int32_t>(bits);
    if (event->code == NIS_EV_SPEECH) {
        // The top three bits are the actor and the low 29 the variation. 0x40000005 gives actor 2,
        // variation 5; 0xE0000003 has all three bits set and gives actor -1, variation 3. Actor 7
        // therefore cannot be expressed.
        actor = (bits & 0xE0000000u) == 0xE0000000u ? -1 : static_cast<int32_t>(bits >> 29);
        variation = static_cast<int32_t>(bits & 0x1FFFFFFFu);
    }
    speechEventRequest(ship, static_cast<uint32_t>(event->param[0].i), variation, actor, universe.curPlayerIndex, -1,
                       delay, 0xFFFF);
}

// Needs a valid record index and a non-null object, which nisEventFire has checked through
// objectOf. An effect record starts its effect at the placeholder object; other records put the
// object itself back into view.
void showObject(NisPlaying* playing, const NisEvent* event)
{
    NisObjectState& state = playing->objects[event->object];
    UnivObject* object = state.object;
    const NisObjectRecord& record = playing->header->objects[event->object];
    if ((record.category & NIS_CAT_MASK) == NIS_CAT_EFFECT) {
        // For an effect record the type is an index into the registry. An index outside it or an
        // entry without a definition shows nothing, and returning here leaves the draw list
        // untouched.
        if (record.type < 0 || record.type >= ETG_REGISTRY_SIZE || etgRegistry[record.type].definition == nullptr) {
            return;
        }
        // The effect is drawn beside its owner: the placeholder stands in
        // the draw list while the effect starts.
        univDrawListInsertByDistance(object);
        Effect* effect = etgStartEffect(etgRegistry[record.type].definition, object, nullptr, nullptr, nullptr, 1.0f,
                                        0x38, 0, nullptr);
        univDrawListUnlink(object);
        if (effect != nullptr) {
            effect->flags |= EFFECT_AlwaysDrawn;
        }
        // Kept so that hideObject can end the effect later. A start that failed stores null, which
        // hideObject takes as nothing running.
        state.effect = effect;
        return;
    }
    // An object already listed must not be inserted a second time, so showing twice is harmless.
    // The flag is cleared in both cases.
    if (!univIsDrawListMember(object)) {
        univDrawListInsertByDistance(object);
    }
    object->flags &= ~HIDDEN_FLAG;
}

// Counterpart of showObject, with the same preconditions. For an effect record only the running
// effect ends; the placeholder's own flags and list membership stay as they are.
void hideObject(NisPlaying* playing, const NisEvent* event)
{
    NisObjectState& state = playing->objects[event->object];
    if ((playing->header->objects[event->object].category & NIS_CAT_MASK) == NIS_CAT_EFFECT) {
        if (state.effect != nullptr) {
            etgEffectEnd(static_cast<Effect*>(state.effect));
            // Forgetting the effect makes a second hide do nothing instead of ending the same
            // effect twice.
            state.effect = nullptr;
        }
        return;
    }
    if (univIsDrawListMember(state.object)) {
        univDrawListUnlink(state.object);
    }
    state.object->flags |= HIDDEN_FLAG;
}

// Hands the object to the universe's death handling for its type, with param 0 passed on
// unchanged. NIS_RELEASED is both the result and the guard: the first death event sets it, and a
// later one for the same record finds it set and queues nothing.
void death(NisPlaying* playing, const NisEvent* event)
{
    NisObjectState& state = playing->objects[event->object];
    if ((state.flags & NIS_RELEASED) == 0) {
        if (state.object->objtype == OBJ_ShipType) {
            univQueueShipDeath(static_cast<Ship*>(state.object), event->param[0].i);
        } else if (state.object->objtype == OBJ_DerelictType) {
            univQueueDerelictDeath(static_cast<Derelict*>(state.object), event->param[0].i);
        } else {
            univMarkObjectDying(state.object, event->param[0].i);
        }
    }
    state.flags |= NIS_RELEASED;
}

// Param 0 is the record index of the target. It comes from the script separately from the event's
// own object, so it gets its own range and null checks here.
void attack(NisPlaying* playing, const NisEvent* event)
{
    Ship* attacker = shipOf(playing, event);
    const int32_t target = event->param[0].i;
    if (attacker == nullptr || target < 0 || target >= playing->objectCount ||
        playing->objects[target].object == nullptr) {
        return;
    }
    UnivObject* victim = playing->objects[target].object;
    // A SelectionList has a variable length, so raw bytes with room for one ship stand in for it,
    // aligned for the cast. Both lists end with this call, and the count must be set before they
    // are passed on.
    alignas(SelectionList) uint8_t ships[SEL_LIST_BYTES(1)];
    alignas(SelectionList) uint8_t targets[SEL_LIST_BYTES(1)];
    auto* shipList = reinterpret_cast<SelectionList*>(ships);
    auto* targetList = reinterpret_cast<SelectionList*>(targets);
    shipList->numShips = 1;
    shipList->ship[0] = attacker;
    targetList->numShips = 1;
    targetList->ship[0] = static_cast<Ship*>(victim);
    // Ships of one owner need the explicit attack order; the passive one is used against other
    // owners. A target that is not a ship has no owner to compare and takes the passive order too.
    const bool same = victim->objtype == OBJ_ShipType && static_cast<Ship*>(victim)->owner == attacker->owner;
    if (same) {
        cmdAttackShips(&universe.orders, shipList, targetList);
    } else {
        cmdPassiveAttackShips(&universe.orders, shipList, targetList);
    }
}

// Mesh animations of a ship: start (a running one stops first), stop,
// pause toggle and forward seek.
void meshAnimation(Ship* ship, const NisEvent* event)
{
    // A ship without a mesh binding, or whose binding has no animation header, ignores all four
    // events.
    auto* binding = static_cast<MadBinding*>(ship->animation);
    if (binding == nullptr || binding->header == nullptr) {
        return;
    }
    // -1 means that no animation is current. Stop, pause and seek do nothing then, while start
    // works either way.
    const bool running = binding->currentAnimation != -1;
    switch (event->code) {
    case NIS_EV_MESH_ANIM_START: {
        const int32_t index = madAnimIndexFind(binding->header, static_cast<const char*>(event->param[0].p));
        if (running) {
            madAnimStop(ship);
        }
        madAnimStart(ship, index);
        break;
    }
    case NIS_EV_MESH_ANIM_STOP:
        if (running) {
            madAnimStop(ship);
        }
        break;
    case NIS_EV_MESH_ANIM_PAUSE:
        if (running) {
            madAnimPause(ship, !binding->paused);
        }
        break;
    default: // seek: forward only
        // The parameter is an absolute animation time and madAnimAdvance takes a difference. At
        // 2.0 a seek to 3.5 advances by 1.5; a seek to 1.0 or to 2.0 itself does nothing.
        if (running && binding->currentTime < event->param[0].f) {
            madAnimAdvance(ship, event->param[0].f - binding->currentTime);
        }
        break;
    }
}

// Moves a ship's trails across the first cut of its path in the next 1.5 s
// (two keys less than 1/15 s apart).
void trailMove(NisPlaying* playing, const NisEvent* event, Ship* ship)
{
    const NisObjectState& state = playing->objects[event->object];
    const NisObjectRecord& r = playing->header->objects[event->object];
    // A static record has no curves and so no path that could contain a cut.
    if (state.curves[0] == nullptr) {
        return;
    }
    // The search starts after the x curve's current segment and leaves out the last key. Times
    // never decrease, so the first key 1.5 s or more ahead ends it.
    for (int32_t k = state.curves[0]->segment + 1; k <= r.keyCount - 2 && r.times[k] < playing->time + 1.5f; ++k) {
        const float gap = r.times[k] - r.times[k - 1];
        // Two keys this close are a jump, not motion: keys at 10.00 and 10.04 are 0.04 s apart,
        // below the limit of about 0.067, and count as a cut. Keys at the same time are passed
        // over.
        if (gap > 0.0f && gap < 1.0f / 15.0f) {
            // The file's axes are not the game's: game x is file z, game y is minus file x and
            // game z is minus file y. A jump of (1, 2, 3) in the file moves the trails by (3, -1,
            // -2).
            const Vector3 by = {r.z[k] - r.z[k - 1], r.x[k - 1] - r.x[k], r.y[k - 1] - r.y[k]};
            for (void* trail : ship->engineTrails) {
                if (trail != nullptr) {
                    trailTranslate(static_cast<EngineTrail*>(trail), &by);
                }
            }
            return;
        }
    }
}

// The first derelict of a type hides or shows.
void derelictShow(int32_t type, bool show)
{
    for (ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
        auto* derelict = static_cast<Derelict*>(node->object);
        if (derelict->derelictType != type) {
            continue;
        }
        // Types drawn with the world are switched by adding them to or removing them from the
        // world render set. Their hidden flag and the draw list are not touched.
        if (static_cast<const DerelictStatics*>(static_cast<const void*>(derelict->statics))->worldRender) {
            if (show) {
                univWorldRenderAdd(derelict);
            } else {
                univWorldRenderRemove(derelict);
            }
        } else if (show) {
            // Showing only clears the flag and does not insert the derelict into the draw list
            // here, whereas hiding also unlinks it at once.
            derelict->flags &= ~HIDDEN_FLAG;
        } else {
            derelict->flags |= HIDDEN_FLAG;
            if (univIsDrawListMember(derelict)) {
                univDrawListUnlink(derelict);
            }
        }
        return;
    }
}

// Keywords by event code (codes without a keyword are never made), for the
// call log that tests follow.
const char* const EVENT_NAMES[NIS_EV_CODES] = {"deathDamage",
                                               "deathProjectile",
                                               "deathBeam",
                                               nullptr,
                                               "attack",
                                               "haltAttack",
                                               "fire",
                                               "show",
                                               "hide",
                                               "invincible",
                                               "vincible",
                                               "soundEvent",
                                               "speechEvent",
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               nullptr,
                                               "remainAtEnd",
                                               "fleetSpeechEvent",
                                               "cameraFOV",
                                               "cameraCut",
                                               nullptr,
                                               nullptr,
                                               "textCard",
                                               "textScroll",
                                               "wideScreenOut",
                                               "focus",
                                               "focusAtEnd",
                                               "startMusic",
                                               "stopMusic",
                                               "fadeSet",
                                               "fadeTo",
                                               "colorScheme",
                                               "meshAnimStart",
                                               "meshAnimStop",
                                               "meshAnimPause",
                                               "meshAnimSeek",
                                               "blendCameraToFocus",
                                               "musicVolume",
                                               "speechVolume",
                                               "SFXVolume",
                                               "trailMove",
                                               "trailZero",
                                               "pauseUniverseToggle",
                                               "hideUniverseToggle",
                                               "environment",
                                               nullptr,
                                               "animaticSpeechEvent",
                                               "SMPTEOn",
                                               "SMPTEOff",
                                               "staticOn",
                                               "staticOff",
                                               "hideDerelict",
                                               "showDerelict",
                                               "newNIS",
                                               "attributes",
                                               "attackQivSelection",
                                               "keepMovingAtEnd",
                                               "health",
                                               "numberLODs"};

// The actions that do nothing while events are replayed.
bool oneShot(int32_t code)
{
    // A code not listed here fires again during a replay, so a new event that must happen only
    // once needs an entry. The fade events are left out on purpose of the rule above: their last
    // setting has to hold after the jump.
    switch (code) {
    case NIS_EV_DEATH_DAMAGE:
    case NIS_EV_DEATH_PROJECTILE:
    case NIS_EV_DEATH_BEAM:
    case NIS_EV_SHOW:
    case NIS_EV_SOUND:
    case NIS_EV_SPEECH:
    case NIS_EV_FLEET_SPEECH:
    case NIS_EV_CAMERA_CUT:
    case NIS_EV_TEXT_CARD:
    case NIS_EV_ENVIRONMENT:
    case NIS_EV_NEW_NIS: return true;
    default: return false;
    }
}

void environmentChange(const NisEnvironment* environment)
{
    // Only the first change saves the background, lighting and angles. A second environment event
    // finds the flag set and leaves the copy alone, so it still describes the state before the
    // first change and not the cinematic's own earlier setting.
    if (!nisState.environmentSaved) {
        std::snprintf(nisState.savedBackground, sizeof nisState.savedBackground, "%s", btgFileName());
        std::snprintf(nisState.savedLighting, sizeof nisState.savedLighting, "%s", lightRequestedName);
        nisState.savedAzimuth = btgAzimuthGet();
        nisState.savedElevation = btgElevationGet();
        nisState.environmentSaved = 1;
    }
    btgAzimuthSet(environment->azimuth);
    btgElevationSet(environment->elevation);
    char path[64];
    // One name selects both files: "dusk" loads "BTG\dusk.btg" and then "jsf\dusk.jsf". The buffer
    // holds names of up to 55 characters; longer ones are cut.
    std::snprintf(path, sizeof path, "BTG\\%s.btg", environment->name);
    btgLoad(path);
    std::snprintf(path, sizeof path, "jsf\\%s.jsf", environment->name);
    lightJsfLoad(path);
}

} // namespace

// Carries out one event. Codes out of range, codes without a keyword and one-shot codes during a
// replay return before the log entry, so the call log lists just the events that reached the
// switch, in firing order.
void nisEventFire(NisPlaying* playing, const NisEvent* event)
{
    const bool replay = nisState.replaying != 0;
    if (event->code < 0 || event->code >= NIS_EV_CODES || EVENT_NAMES[event->code] == nullptr ||
        (replay && oneShot(event->code))) {
        return;
    }
    callLogAdd(EVENT_NAMES[event->code]);
    UnivObject* object = objectOf(playing, event);
    switch (event->code) {
    case NIS_EV_DEATH_DAMAGE:
    case NIS_EV_DEATH_PROJECTILE:
    case NIS_EV_DEATH_BEAM:
        if (object != nullptr) {
            death(playing, event);
        }
        break;
    case NIS_EV_ATTACK: attack(playing, event); break;
    case NIS_EV_HALT_ATTACK:
        if (Ship* ship = shipOf(playing, event); ship != nullptr) {
            alignas(SelectionList) uint8_t bytes[SEL_LIST_BYTES(1)];
            auto* list = reinterpret_cast<SelectionList*>(bytes);
            list->numShips = 1;
            list->ship[0] = ship;
            cmdRemoveShipsFromOrders(&universe.orders, list);
        }
        break;
    case NIS_EV_FIRE:
        if (Ship* ship = shipOf(playing, event); ship != nullptr) {
            const auto* statics = reinterpret_cast<const ShipStatics*>(ship->statics);
            // The fire function belongs to the ship type and may be absent. It is called with a
            // null target.
            if (statics->custshipheader.fire != nullptr) {
                statics->custshipheader.fire(ship, nullptr);
            }
        }
        break;
    case NIS_EV_SHOW:
        if (object != nullptr) {
            showObject(playing, event);
        }
        break;
    case NIS_EV_HIDE:
        if (object != nullptr) {
            hideObject(playing, event);
        }
        break;
    case NIS_EV_INVINCIBLE:
    case NIS_EV_VINCIBLE:
    case NIS_EV_HEALTH:
        if (impactable(object)) {
            auto* target = static_cast<ImpactObject*>(object);
            // Invincibility is just a huge health value, so ending it cannot restore the old
            // health: the object returns to its full maximum. For the health event the parameter
            // is a share of that maximum, so 0.5 of 2000 gives 1000.
            target->health = event->code == NIS_EV_INVINCIBLE ? 1.0e21f
                             : event->code == NIS_EV_VINCIBLE ? maxHealthOf(object)
                                                              : maxHealthOf(object) * event->param[0].f;
        }
        break;
    case NIS_EV_SOUND:
        if (object != nullptr) {
            soundEventPlaySound(object, static_cast<uint32_t>(event->param[0].i), nullptr);
        }
        break;
    case NIS_EV_SPEECH: speechRequest(shipOf(playing, event), event, -1, -1.0f); break;
    case NIS_EV_REMAIN_AT_END:
        // The index is checked here rather than the object, because the flag is set even on a
        // state whose object is gone. Joining a named team is optional and needs a live ship and a
        // single-player game.
        if (event->object >= 0 && event->object < playing->objectCount) {
            playing->objects[event->object].flags |= NIS_REMAIN;
            auto* name = static_cast<char*>(event->param[0].p);
            if (Ship* ship = shipOf(playing, event); ship != nullptr && name != nullptr && singlePlayerGame) {
                qivTeamAddShipByName(ship, name);
            }
        }
        break;
    case NIS_EV_FLEET_SPEECH: speechRequest(nullptr, event, 0, 5.0f); break;
    case NIS_EV_ANIMATIC_SPEECH: speechRequest(nullptr, event, 0, 5.0f); break;
    case NIS_EV_CAMERA_FOV:
        if (nisCamera != nullptr) {
            nisCamera->fieldofview = event->param[0].f;
        }
        break;
    case NIS_EV_CAMERA_CUT:
        // A cut moves the object curves, the camera curves and the play time by the same amount,
        // so that they stay in step. At 12.0 a parameter of 0.5 continues at 12.5. The curve
        // arrays are flat, six to a record.
        for (int32_t i = 0; i < playing->objectCount * 6; ++i) {
            splineStep(&playing->objectCurves[i], event->param[0].f);
        }
        for (int32_t i = 0; i < playing->cameraCount * 6; ++i) {
            splineStep(&playing->cameraCurves[i], event->param[0].f);
        }
        playing->time += event->param[0].f;
        break;
    case NIS_EV_TEXT_CARD: nisTextCardShow(static_cast<const NisTextCard*>(event->param[0].p), playing); break;
    case NIS_EV_TEXT_SCROLL:
        // Param 1 is the duration of the scroll, and the end is stored as a play time: 4 s started
        // at 10 ends at 14.
        nisTextScrollAmount = event->param[0].f;
        nisTextScrollStart = playing->time;
        nisTextScrollEnd = playing->time + event->param[1].f;
        break;
    case NIS_EV_WIDE_SCREEN_OUT:
        // The event as a whole is not one-shot, since the bars must also be out after a jump. Only
        // its sound is held back during a replay.
        if (!replay) {
            soundEventPlaySound(nullptr, WIDE_SCREEN_OUT_SOUND, nullptr);
        }
        nisLetterboxOutTime = event->param[0].f;
        // Restarts the slide from its beginning, whatever an earlier slide had reached.
        nisLetterboxElapsed = 0.0f;
        break;
    case NIS_EV_FOCUS:
        // Once the view has been handed back, a later focus event must not take effect again.
        if (!nisState.handedBack) {
            nisCameraFocus(playing);
        }
        break;
    case NIS_EV_FOCUS_AT_END: playing->objects[event->object].flags |= NIS_FOCUS; break;
    case NIS_EV_KEEP_MOVING_AT_END: playing->objects[event->object].flags |= NIS_KEEP_MOVING; break;
    case NIS_EV_START_MUSIC:
        // Only a track that the cinematic itself began is faded out before the next one starts.
        // The flag records that ownership, and stopMusic clears it.
        if (nisState.musicOwned) {
            soundEventTrackFadeOut(0.0f);
        }
        soundEventTrackBegin(event->param[0].i);
        nisState.musicOwned = 1;
        break;
    case NIS_EV_STOP_MUSIC:
        soundEventTrackFadeOut(event->param[0].f);
        nisState.musicOwned = 0;
        break;
    case NIS_EV_FADE_SET:
        // Level and target are set together and the rate is zeroed, so a fade still running cannot
        // carry on from the new level.
        nisFadeTarget = nisFadeLevel = event->param[0].f;
        nisFadeRate = 0.0f;
        break;
    case NIS_EV_FADE_TO:
        nisFadeTarget = event->param[0].f;
        // The rate is signed. From 0 to 1 in 2 s it is 0.5, or 0.03125 for each task step; from 1
        // to 0 it is -0.5. A duration of zero or less would not give a usable rate, so the level
        // jumps to the target below.
        nisFadeRate = event->param[1].f > 0.0f ? (nisFadeTarget - nisFadeLevel) / event->param[1].f : 0.0f;
        if (event->param[1].f <= 0.0f) {
            nisFadeLevel = nisFadeTarget;
        }
        break;
    case NIS_EV_COLOR_SCHEME:
        if (object != nullptr && object->objtype == OBJ_ShipType) {
            static_cast<Ship*>(object)->colourScheme = static_cast<uint8_t>(event->param[0].i);
        } else if (object != nullptr && object->objtype == OBJ_DerelictType) {
            static_cast<Derelict*>(object)->colourScheme = static_cast<uint8_t>(event->param[0].i);
        }
        break;
    case NIS_EV_MUSIC_VOLUME: soundEventMusicVolumeScaled(event->param[0].f); break;
    case NIS_EV_SPEECH_VOLUME: soundEventSpeechVolumeScaled(event->param[0].f); break;
    case NIS_EV_SFX_VOLUME: soundEventSFXVolumeScaled(event->param[0].f); break;
    case NIS_EV_BLEND_CAMERA_TO_FOCUS: nisCameraBlendToFocus(playing); break;
    case NIS_EV_TRAIL_ZERO:
        if (Ship* ship = shipOf(playing, event); ship != nullptr) {
            for (void* trail : ship->engineTrails) {
                if (trail != nullptr) {
                    trailEmpty(static_cast<EngineTrail*>(trail));
                }
            }
        }
        break;
    case NIS_EV_PAUSE_TOGGLE:
        // A toggle has no absolute value, and replays fire it too. The state after a jump thus
        // depends on whether an odd or even number of toggles was passed, starting from the state
        // at the beginning of the replay.
        nisState.pausedToggle = !nisState.pausedToggle;
        univPausedByScript = nisState.pausedToggle;
        break;
    case NIS_EV_HIDE_TOGGLE:
        nisState.hiddenToggle = !nisState.hiddenToggle;
        if (nisState.hiddenToggle) {
            univHideAllObjects();
        } else {
            univUnhideAllObjects();
            // Unhiding changes many objects at once, so the draw list is rebuilt as a whole
            // afterwards.
            univDrawListRebuild();
        }
        break;
    case NIS_EV_ENVIRONMENT: environmentChange(static_cast<const NisEnvironment*>(event->param[0].p)); break;
    // The overlay points at the event's own block, not a copy, so the pointer has to be cleared
    // before the event is released.
    case NIS_EV_SMPTE_ON: nisSmpteShown = static_cast<NisSmpte*>(event->param[0].p); break;
    case NIS_EV_SMPTE_OFF: nisSmpteShown = nullptr; break;
    case NIS_EV_STATIC_ON: nisStaticOn(static_cast<NisStatic*>(event->param[0].p)); break;
    case NIS_EV_STATIC_OFF: nisStaticOff(event->param[0].i); break;
    // The chained cinematic replaces this one, so nothing after this call may use playing or
    // event.
    case NIS_EV_NEW_NIS: nisChainTo(playing, static_cast<const NisChain*>(event->param[0].p)); break;
    case NIS_EV_MESH_ANIM_START:
    case NIS_EV_MESH_ANIM_STOP:
    case NIS_EV_MESH_ANIM_PAUSE:
    case NIS_EV_MESH_ANIM_SEEK:
        if (Ship* ship = shipOf(playing, event); ship != nullptr) {
            meshAnimation(ship, event);
        }
        break;
    case NIS_EV_TRAIL_MOVE:
        if (Ship* ship = shipOf(playing, event); ship != nullptr) {
            trailMove(playing, event, ship);
        }
        break;
    case NIS_EV_ATTRIBUTES:
        if (object != nullptr) {
            object->special = static_cast<uint16_t>(event->param[0].i);
        }
        break;
    case NIS_EV_NUMBER_LODS:
        // Only fewer levels than the table was read with: the levels beyond
        // hold no meshes.
        if (object != nullptr && object->statics != nullptr && object->statics->LODFile != nullptr) {
            // The table hangs on the statics, so the limit applies to all objects that share them.
            // It can only go down: with 4 levels, asking for 2 leaves 2, and asking for 3 later
            // still leaves 2. At least one level stays.
            LodTable* table = object->statics->LODFile;
            table->nLevels = std::clamp(event->param[0].i, 1, table->nLevels);
        }
        break;
    case NIS_EV_HIDE_DERELICT:
    case NIS_EV_SHOW_DERELICT: derelictShow(event->param[0].i, event->code == NIS_EV_SHOW_DERELICT); break;
    case NIS_EV_ATTACK_SELECTION:
        if (Ship* ship = shipOf(playing, event); ship != nullptr) {
            alignas(SelectionList) uint8_t bytes[SEL_LIST_BYTES(1)];
            auto* list = reinterpret_cast<SelectionList*>(bytes);
            list->numShips = 1;
            list->ship[0] = ship;
            // The targets are a selection block that the event owns. Unlike the attack event, this
            // order goes through the network command layer.
            netcmdAttackShips(&universe.orders, list, static_cast<SelectionList*>(event->param[0].p));
        }
        break;
    default: break;
    }
}

// Frees what an event owns, but not the event itself, which is an element of the header's array.
// The cases must match the codes whose param 0 holds an owned block: for the others the union
// holds a number or nothing owned, and releasing it would treat that value as a pointer.
void nisEventRelease(NisEvent* event)
{
    switch (event->code) {
    case NIS_EV_TEXT_CARD:
    case NIS_EV_MESH_ANIM_START:
    case NIS_EV_ENVIRONMENT:
    case NIS_EV_SMPTE_ON:
    case NIS_EV_STATIC_ON:
    case NIS_EV_REMAIN_AT_END:
    case NIS_EV_ATTACK_SELECTION: memRelease(event->param[0].p); break;
    case NIS_EV_NEW_NIS: {
        // The chain block owns two path strings, which have to be released while the block can
        // still be read.
        auto* chain = static_cast<NisChain*>(event->param[0].p);
        memRelease(chain->nisPath);
        memRelease(chain->scriptPath);
        memRelease(chain);
        break;
    }
    default: break;
    }
    event->param[0].p = nullptr;
}
