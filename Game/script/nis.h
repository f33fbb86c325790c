// Cinematics: in-engine scenes of real game objects and cameras moved along
// key-framed curves, with a script of timed events, played from the
// cinematics task every 1/16 s; the letterbox bars and the screen fade that
// the task drives (mission scripts use them outside cinematics too); and the
// overlays a cinematic shows (text cards, the time code, static noise).
//
// A cinematic is two files: a ".nis" file of fixed-layout little-endian
// records (scene and key frames) and a companion text script of events.
// nisfile reads the first, nisscript the second, nisevent fires the events,
// nis plays, nisoverlay draws the overlays.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "script/spline.h"

struct UnivObject;
struct Camera;
struct DerelictStatics;

// ---------------------------------------------------------------------------
// The loaded file.

// Object categories of the records (the names the script uses in references).
enum : uint32_t {
    NIS_CAT_R1 = 0,
    NIS_CAT_TRADERS = 5, // 0..5: ship races
    NIS_CAT_ASTEROID = 6,
    NIS_CAT_DUST_CLOUD = 7,
    NIS_CAT_GAS_CLOUD = 8,
    NIS_CAT_NEBULA = 9,
    NIS_CAT_DERELICT = 10,
    NIS_CAT_EFFECT = 11,
    NIS_CAT_MISC = 12,
    NIS_CAT_MISSILE = 13, // set by the loader for ships named "Missile"
    NIS_CAT_MASK = 0x7FFF,
    NIS_CENTRE_MARK = 0x8000, // "centreShip": the record nisFindObjectPose takes at once
};

// Header flags at run time.
constexpr uint32_t NIS_RACES_SWAPPED = 1;
constexpr uint32_t NIS_TIME_MOVED = 2;

// A record with this many keys is static: it takes the pose of entry 2.
constexpr int32_t NIS_STATIC_KEYS = 5;
// Props are registered as derelict types after the named ones.
constexpr int32_t NIS_MISC_DERELICT_BASE = 55;
// Sizes in the file.
constexpr uint32_t NIS_HEADER_BYTES = 132;
constexpr uint32_t NIS_OBJECT_BYTES = 56;
constexpr uint32_t NIS_CAMERA_BYTES = 44;
// Longest name of a record, with its terminator (type names are short).
constexpr size_t NIS_NAME_CAPACITY = 48;

// One object of the scene.  The arrays point into the header's image.
struct NisObjectRecord {
    int32_t instance; // from the name's "(n)" suffix, 0 without
    int32_t type;     // the type value resolved from the name by category
    int32_t parent;   // index of an earlier record, -1 none
    uint32_t category;
    int32_t keyCount;
    char name[NIS_NAME_CAPACITY];       // the type name as written, suffix cut
    char parentName[NIS_NAME_CAPACITY]; // the parent's, empty for none
    int32_t parentInstance;
    const float* times;
    const SplineTCB* tcb;
    const float* x;
    const float* y;
    const float* z;
    float* rx; // radians after loading
    float* ry;
    float* rz;
};

struct NisCameraRecord {
    int32_t keyCount;
    const float* times;
    const SplineTCB* tcb;
    const float* x;
    const float* y;
    const float* z;
    float* rx;
    float* ry;
    float* rz;
};

// A prop type: the statics loaded from "Misc\<name>.shp" and its name.
struct NisMiscType {
    DerelictStatics* statics;
    char* name;
};

// An event parameter: integer, real or block by event code.
union NisParam {
    int32_t i;
    float f;
    void* p;
};

struct NisEvent {
    float time;
    int32_t code;     // 0..60
    int32_t object;   // record index (object events), 0 for global ones
    int32_t sequence; // order of creation from 1
    NisParam param[2];
};

struct NisHeader {
    uint32_t flags;
    float length;   // play length in seconds
    float loopTime; // time to jump back to at the end; negative: the cinematic ends
    int32_t objectCount;
    NisObjectRecord* objects;
    int32_t cameraCount;
    NisCameraRecord* cameras;
    int32_t eventCount;
    NisEvent* events; // sorted by time, then sequence; null without events
    int32_t miscTypeCount;
    NisMiscType** miscTypes;
    int32_t focusObject; // "midPointLookAt", -1 none
    float* keys;         // every record's arrays, copied out of the file
};

// Checks a file image and builds its header: every count, offset and array
// must lie inside the main block (offsets aligned to 4), names inside the
// string block and shorter than NIS_NAME_CAPACITY, categories 0..12, times
// and values finite and times non-decreasing, the play length finite and not
// negative and a loop time below it.  Angles become radians and the records
// are ordered parents-last; names are split from their instance suffixes but
// not resolved into types (nisLoad does that).  Null, with the reason in
// why, for a file that does not fit.  The header owns copies of the arrays.
NisHeader* nisParse(const uint8_t* bytes, size_t size, char* why, size_t whyCapacity);
// Loads a cinematic and its script (null: no events).  A missing file ends
// the program; a malformed one too, with the file's name and the reason.
NisHeader* nisLoad(const char* fileName, const char* scriptName);
// Releases everything a header owns.
void nisDelete(NisHeader* header);
// The pose at entry 0 of the record with the centre mark, else of the first
// record matching instance, category and type (-1 matches anything), in the
// cinematic's own frame; 0 and the origin and identity when none matches.
int32_t nisFindObjectPose(Vector3* position, Matrix3* orientation, const NisHeader* header, int32_t category,
                          int32_t type, int32_t instance);
// The record an object reference of the script names ("R2\Carrier (1)"), -1 none.
int32_t nisObjectIndexByName(const NisHeader* header, const char* reference);
// The registered index of a prop type, loading its statics the first time.
int32_t nisMiscStaticsRegister(NisHeader* header, const char* name);

// ---------------------------------------------------------------------------
// Blocks that events own.

struct NisPlaying;

// A caption; the copy in the shown list carries its start and owner.
struct NisTextCard {
    float start;
    float duration;
    float fadeIn;  // 0 none
    float fadeOut; // 0 none
    uint32_t colour;
    int32_t font;
    int32_t x, y; // 640x480 layout
    int16_t margin;
    const char* text;
    NisPlaying* owner;
};

// The time-code overlay.
struct NisSmpte {
    int32_t x, y; // screen pixels
    uint8_t rightAligned;
    float timeOffset; // play time at which the code reads 00:00:00:00
    int32_t font;
    uint32_t colour;
    const char* text; // pattern: each "%s" stands for the time code
};

// A static overlay: streaks across the screen in one of four slots.
// Lengths are in screen units where the width is 2, heights where the height
// is 2 (+1 at the top); colours are centres and spreads in 0..1.
struct NisStatic {
    int32_t slot;
    int32_t streakCount;
    int32_t streakCountSpread;
    float streakLength;
    float streakLengthSpread;
    float height;
    float heightSpread;
    float hue, hueSpread;
    float lightness, lightnessSpread;
    float saturation, saturationSpread;
    float alpha, alphaSpread;
    uint8_t blend;
    uint8_t textured;
    int32_t texture; // -1 none
};

// ---------------------------------------------------------------------------
// Playback.

// Object state flags.
enum : uint32_t {
    NIS_RELEASED = 1,
    NIS_REMAIN = 2,
    NIS_FOCUS = 8,
    NIS_KEEP_MOVING = 16,
    NIS_STOPPED = 32,
};

struct NisObjectState {
    UnivObject* object; // null once it left the cinematic (or never made)
    int32_t parent;
    Spline* curves[6]; // x, y, z, rx, ry, rz; all null for a static record
    uint32_t flags;
    void* effect; // an effect record's running effect
};

struct NisCameraState {
    Camera* camera;
    Spline* curves[6];
};

struct NisPlaying {
    NisHeader* header;
    Vector3 origin;
    Matrix3 orientation;
    float time;
    int32_t objectCount;
    Spline* objectCurves; // 6 per object
    NisObjectState* objects;
    int32_t cameraCount;
    Spline* cameraCurves;
    NisCameraState* cameras;
    int32_t nextEvent;
};

// The play time at which a cinematic has ended.
constexpr float NIS_ENDED = 1.0e21f;
// The cinematics task's step.
constexpr float NIS_STEP = 1.0f / 16.0f;

extern NisPlaying* nisCurrentPlaying;
extern NisHeader* nisCurrentHeader;
// Called once when the playing cinematic ends.
extern void (*nisEndCallback)();
// Nonzero while a cinematic with a camera plays.
extern int32_t nisIsPlaying;
// The camera of camera record 0 while the cinematic drives the view, and
// whether it does.
extern Camera* nisCamera;
extern int32_t nisCameraActive;
// The play time of the playing cinematic in seconds.
extern float nisCurrentTime;

// What the program shell tells the cinematics, registered before start-up:
// its game-running flag (null: no game runs) and its screen size (null: 640
// by 480).
struct NisShellState {
    const int32_t* gameRunning = nullptr;
    const int32_t* screenWidth = nullptr;
    const int32_t* screenHeight = nullptr;
};
extern NisShellState nisShell;

// Launches the cinematics task (every 1/16 s), paused.
void nisStartup();
void nisShutdown();
// One pass of the cinematics task: letterbox slides, fade, playback.
void nisTaskStep();

NisPlaying* nisStart(NisHeader* header, const Vector3* origin, const Matrix3* orientation);
// Plays one step: the new play time, NIS_ENDED at the end, 0 right after
// "newNIS" replaced the cinematic, 1e-7 when no game runs.
float nisPlay(NisPlaying* playing, float dt);
void nisStop(NisPlaying* playing);
void nisGoToTime(NisPlaying* playing, float time);
// Skips the playing cinematic to its last step.
void nisSkipToEnd();
// Starts a cinematic as the one the task plays: nisStart, then the current
// playing and header, the end callback, and a request for the task.
void nisStartCurrent(NisHeader* header, const Vector3* origin, const Matrix3* orientation, void (*onEnd)());

// The universe drops an object, or carries out a ship's death.
void nisForgetObject(UnivObject* object);
void nisReleaseShip(UnivObject* object);

// The letterbox: on while a cinematic's bars are fully in, and the share 0..1
// of their height while they move (0 when still).
extern int32_t nisLetterboxOn;
extern float nisLetterboxLevel;
// The bars' slide: seconds of the slide in and out (0 none) and the seconds
// the running slide has taken.
extern float nisLetterboxInTime;
extern float nisLetterboxOutTime;
extern float nisLetterboxElapsed;
// Asks for the cinematics task to run (the letterbox slides and the fade);
// the request is applied by the campaign's per-frame step.
void nisTaskContinueRequest();
void nisTaskRequestsApply();
extern int32_t nisTaskContinueRequested;

// Nonzero while the cinematic's fade or letterbox changes.
extern int32_t nisFadeTransition;
extern int32_t nisLetterboxTransition;

// The screen fade: 0 clear, 1 black; the level the fade moves to and its
// rate in levels per second (the task moves it by rate/16 each step).
extern float nisFadeLevel;
extern float nisFadeTarget;
extern float nisFadeRate;

// Clears the fade and letterbox state at the end of a game.
void nisGameEndReset();

// ---------------------------------------------------------------------------
// Overlays.

constexpr int32_t NIS_STATIC_SLOTS = 4;
constexpr int32_t NIS_TEXT_CARDS_MAX = 16;
// The overlay in each slot, or null.
extern NisStatic* nisStaticSlots[NIS_STATIC_SLOTS];
// The shown cards (copies), their count, and the text scroll.
extern NisTextCard nisTextCards[NIS_TEXT_CARDS_MAX];
extern int32_t nisTextCardCount;
extern float nisTextScrollAmount, nisTextScrollStart, nisTextScrollEnd;
// The time code shown, or null.
extern NisSmpte* nisSmpteShown;

// Shows a card of the playing cinematic (a 17th while 16 are shown is dropped).
void nisTextCardShow(const NisTextCard* card, NisPlaying* owner);
void nisTextCardsClear();
void nisTextCardsDraw();
// The time code text of a play time: "hh:mm:ss:ff" into out.
void nisSmpteFormat(float seconds, char* out, size_t capacity);
void nisSmpteDraw(const NisPlaying* playing, const NisSmpte* overlay);
// Builds the block's noise texture when asked for and puts it into its slot
// (a slot outside 0..3 is ignored).
void nisStaticOn(NisStatic* block);
void nisStaticOff(int32_t slot);
void nisStaticDraw(NisStatic* block);
// The game view's overlays after the scene: cards, time code, static.
void nisOverlaysDraw();
// The static-noise overlays of the slots in use (also over the sensors map).
void nisStaticsDraw();
