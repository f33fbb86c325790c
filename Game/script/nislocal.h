// Cinematics: what the module's files share inside.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "render/light.h"
#include "script/nis.h"

// Event codes.
enum NisEventCode : int32_t {
    NIS_EV_DEATH_DAMAGE = 0,
    NIS_EV_DEATH_PROJECTILE = 1,
    NIS_EV_DEATH_BEAM = 2,
    NIS_EV_ATTACK = 4,
    NIS_EV_HALT_ATTACK = 5,
    NIS_EV_FIRE = 6,
    NIS_EV_SHOW = 7,
    NIS_EV_HIDE = 8,
    NIS_EV_INVINCIBLE = 9,
    NIS_EV_VINCIBLE = 10,
    NIS_EV_SOUND = 11,
    NIS_EV_SPEECH = 12,
    NIS_EV_REMAIN_AT_END = 18,
    NIS_EV_FLEET_SPEECH = 19,
    NIS_EV_CAMERA_FOV = 20,
    NIS_EV_CAMERA_CUT = 21,
    NIS_EV_TEXT_CARD = 24,
    NIS_EV_TEXT_SCROLL = 25,
    NIS_EV_WIDE_SCREEN_OUT = 26,
    NIS_EV_FOCUS = 27,
    NIS_EV_FOCUS_AT_END = 28,
    NIS_EV_START_MUSIC = 29,
    NIS_EV_STOP_MUSIC = 30,
    NIS_EV_FADE_SET = 31,
    NIS_EV_FADE_TO = 32,
    NIS_EV_COLOR_SCHEME = 33,
    NIS_EV_MESH_ANIM_START = 34,
    NIS_EV_MESH_ANIM_STOP = 35,
    NIS_EV_MESH_ANIM_PAUSE = 36,
    NIS_EV_MESH_ANIM_SEEK = 37,
    NIS_EV_BLEND_CAMERA_TO_FOCUS = 38,
    NIS_EV_MUSIC_VOLUME = 39,
    NIS_EV_SPEECH_VOLUME = 40,
    NIS_EV_SFX_VOLUME = 41,
    NIS_EV_TRAIL_MOVE = 42,
    NIS_EV_TRAIL_ZERO = 43,
    NIS_EV_PAUSE_TOGGLE = 44,
    NIS_EV_HIDE_TOGGLE = 45,
    NIS_EV_ENVIRONMENT = 46,
    NIS_EV_ANIMATIC_SPEECH = 48,
    NIS_EV_SMPTE_ON = 49,
    NIS_EV_SMPTE_OFF = 50,
    NIS_EV_STATIC_ON = 51,
    NIS_EV_STATIC_OFF = 52,
    NIS_EV_HIDE_DERELICT = 53,
    NIS_EV_SHOW_DERELICT = 54,
    NIS_EV_NEW_NIS = 55,
    NIS_EV_ATTRIBUTES = 56,
    NIS_EV_ATTACK_SELECTION = 57,
    NIS_EV_KEEP_MOVING_AT_END = 58,
    NIS_EV_HEALTH = 59,
    NIS_EV_NUMBER_LODS = 60,
    NIS_EV_CODES = 61,
};

// The "environment" event's block.
struct NisEnvironment {
    float azimuth;
    float elevation;
    char name[32];
};

// The "newNIS" event's two paths.
struct NisChain {
    char* nisPath;
    char* scriptPath;
};

// ---------------------------------------------------------------------------
// The script parser (nisscript).

// Parser state; it carries over from one script to the next.
struct NisParserState {
    float time = 1.0e21f; // never reached until an "at" line
    int32_t object = -1;
    int32_t cardFont = 0;
    uint32_t cardColour = 0xFFFFFFFFu;
    int32_t cardX = 0, cardY = 0;
    int32_t cardMargin = 0;
    float cardDuration = 0.0f, cardFadeIn = 0.0f, cardFadeOut = 0.0f;
    int32_t sequence = 0;
};
extern NisParserState nisParser;
// The cinematic being loaded, and its growing event list.
extern NisHeader* nisParseTarget;
extern int32_t nisParseEventCount;
extern NisEvent* nisParseEvents;
// Lines refused while reading the script (reported on the debug output).
extern int32_t nisParseRefused;
extern const TweakEntry nisScriptTable[];

// A screen size for values given in 640x480 units (the main screen's).
int32_t nisScreenWidth();
int32_t nisScreenHeight();

// Reads a script into the header's events (sorted): the reader's target is
// set, the lines read against nisScriptTable, then the events attached.
void nisScriptRead(NisHeader* header, const char* scriptPath);
void nisScriptBegin(NisHeader* header);
void nisScriptEnd();

// ---------------------------------------------------------------------------
// Events (nisevent) and playback state (nis).

// Fires one event of the playing cinematic.
void nisEventFire(NisPlaying* playing, const NisEvent* event);
// Releases the blocks an event owns.
void nisEventRelease(NisEvent* event);

// Playback state the actions change.
struct NisPlayState {
    int32_t replaying = 0;
    int32_t chaining = 0;
    int32_t handedBack = 0;
    int32_t aimsAtFocus = 0;
    float blendTime = 0.0f;
    float triggerTime = -1.0f;
    float slideInTime = 0.0f; // "wideScreenIn", applied when the task next runs
    float savedCameraDistance = 10.0f;
    int32_t musicOwned = 0;
    float startTime = 0.0f;
    float savedVolumes[3] = {0, 0, 0}; // effects, speech, music
    int32_t environmentSaved = 0;
    char savedBackground[64] = {};
    char savedLighting[LIGHT_NAME_CAPACITY] = {};
    float savedAzimuth = 0.0f, savedElevation = 0.0f;
    int32_t hiddenToggle = 0;
    int32_t pausedToggle = 0;
};
extern NisPlayState nisState;

// The world pose of file axes: origin + M (-z, x, y) and M E(rx, ry, rz).
Vector3 nisWorldPosition(const NisPlaying* playing, float x, float y, float z);
void nisWorldOrientation(Matrix3* out, const NisPlaying* playing, float rx, float ry, float rz);
// Hands the camera back to the player now (the "focus" event).
void nisCameraFocus(NisPlaying* playing);
// Points camera 0's last pose through the focus objects' centre.
void nisCameraBlendToFocus(NisPlaying* playing);
// Replaces the playing cinematic by another ("newNIS").
void nisChainTo(NisPlaying* playing, const NisChain* chain);
// The centre of the objects carrying a state flag; false when none does.
bool nisFlaggedCentre(const NisPlaying* playing, uint32_t flag, Vector3* centre);
