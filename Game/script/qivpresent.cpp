// The mission library's presentation: objectives, the fleet-intelligence box,
// pings, sound, letterbox, subtitles, cards, overlays, effects and the
// fleet-intelligence wait.
#include "script/qivpresent.h"

#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/main.h"
#include "core/maingame.h"
#include "effects/etgrun.h"
#include "ingame/ping.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rnd.h"
#include "script/nis.h"
#include "script/po.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Per level: the fleet-intelligence wait's start (universe seconds, 0 none).
float qivIntelStart = 0.0f;

namespace {

constexpr const char* QIV_POPUP_TITLE = "FLEET INTELLIGENCE";
constexpr const char* QIV_POPUP_TRUNCATED = " - - message truncated - -";
constexpr uint32_t QIV_POPUP_BACK = 0xff000000u;
constexpr uint32_t QIV_POPUP_RING_IN = 0xff00c8c8u;
constexpr uint32_t QIV_POPUP_RING_OUT = 0xff646464u;
constexpr uint32_t QIV_POPUP_TITLE_COLOUR = 0xffffffffu;
constexpr uint32_t QIV_POPUP_TEXT_COLOUR = 0xff00c8c8u;
// The box is centred in a fixed 640 by 480 layout, whatever the size of the real screen.
constexpr int32_t QIV_LAYOUT_WIDTH = 640;
constexpr int32_t QIV_LAYOUT_HEIGHT = 480;
constexpr uint32_t QIV_SOUND_LETTERBOX_IN = 272;
constexpr uint32_t QIV_SOUND_LETTERBOX_OUT = 273;
// Scripts give slide lengths in frames at 30 a second, so 15 frames last half a second.
constexpr float QIV_LETTERBOX_FRAME = 1.0f / 30.0f;
constexpr int32_t QIV_POPUP_NUMBER_TEXT_MAX = 200;
// The effect flags of effects started on ships: follow the ship's position,
// orientation and velocity.
constexpr uint32_t QIV_SHIP_EFFECT_FLAGS = 0x78u;

// Per level: the fleet-intelligence box.
struct QivPopupBox {
    char lines[QIV_POPUP_LINES][QIV_POPUP_LINE_KEPT + 1];
    // Lines in use; 0 means that no box is shown. Text in the lines beyond it is left over and
    // must not be read.
    int32_t count;
    // The widest line so far, but at least QIV_POPUP_MIN_WIDTH. The first line of a new box starts
    // it again.
    int32_t width;
    // In universe.time seconds; it moves back by QIV_POPUP_LINE_SECONDS with each line added.
    float endTime;
};
QivPopupBox qivBox = {};

// Per program: the speech id of the next subtitle or card.
int32_t qivSubtitleId = 0;
// Per program: the effect of the last qivShipsPlayEffect, by name pointer.
const char* qivEffectName = nullptr;
// Also null after a failed lookup, so a missing effect is not searched for again while the same
// name pointer keeps coming.
EtgEffectDef* qivEffectDef = nullptr;
// Per program: the static overlay's record, filled on every call.
NisStatic qivStatic = {};

// Returns a list with at least one ship or null, so callers need a single test before they use
// ship[0].
const SelectionList* qivListOf(const SelectionBuffer* selection)
{
    return selection != nullptr && selection->list != nullptr && selection->list->numShips > 0 ? selection->list
                                                                                              : nullptr;
}

const char* qivPopupOrText(const char* text, const char* popupText)
{
    return popupText != nullptr && popupText[0] != '\0' ? popupText : text;
}

int32_t qivCardQueue(int32_t actor, int32_t milliseconds, const char* text, int32_t length)
{
    const int32_t result =
        subtitleEnqueue(actor, uint32_t(qivSubtitleId), text, length, float(milliseconds) / 1000.0f);
    // Counts up whatever the queue answered, so that no two entries share an id. With the id at 7
    // this entry is queued as 7 and the next one gets 8; qivSubtitle, which reads the id after
    // this call, then returns 8.
    ++qivSubtitleId;
    return result;
}

// A slide of the bars: an unfinished slide the other way stops, then this
// one starts over the frames.
void qivLetterboxSlide(int32_t frames, uint32_t sound, float* slideTime, float* otherTime)
{
    // A nonzero time marks a slide under way. Its level and elapsed time are cleared with it, or
    // the new slide would start from where the old one had got to.
    if (*otherTime != 0.0f) {
        nisLetterboxLevel = 0.0f;
        *otherTime = 0.0f;
        nisLetterboxElapsed = 0.0f;
    }
    soundEventPlaySound(nullptr, sound, nullptr);
    *slideTime = float(frames) * QIV_LETTERBOX_FRAME;
    // Requested last, when the slide time is already set for the task to work from.
    nisTaskContinueRequest();
}

} // namespace

// --- objectives -----------------------------------------------------------------

void qivObjectiveAddPrimary(const char* name, const char* text, const char* popupText)
{
    // The last argument is what separates the two kinds: 1 here, 0 for a secondary objective.
    poObjectiveAdd(name, text, qivPopupOrText(text, popupText), 0, 1);
}

MissionObjective* qivObjectiveAddSecondary(const char* name, const char* text, const char* popupText)
{
    return poObjectiveAdd(name, text, qivPopupOrText(text, popupText), 0, 0);
}

MissionObjective* qivObjectiveSetState(const char* name, int32_t state)
{
    return poObjectiveSetState(name, state);
}

int32_t qivObjectiveState(const char* name)
{
    return poObjectiveState(name);
}

int32_t qivObjectivesAllDone()
{
    return poAllComplete();
}

void qivObjectiveRemove(const char* name)
{
    poObjectiveRemove(name);
}

int32_t qivObjectivesRemoveAll()
{
    poRemoveAll();
    return 0;
}

void qivObjectivePopupText(const char* text)
{
    poShowPopup(text, 1);
}

void qivObjectivePopupNumber(const char* text, int32_t number)
{
    // Nothing is shown for a null text, one over 200 characters or one without "%d" to take the
    // number.
    if (text == nullptr || std::strlen(text) > size_t(QIV_POPUP_NUMBER_TEXT_MAX) ||
        std::strstr(text, "%d") == nullptr) {
        return;
    }
    // The 16 spare bytes are for the number: "%d" gives way to at most 11 characters, as in
    // -2147483648, so 200 characters grow to 209 plus the terminator.
    char shown[QIV_POPUP_NUMBER_TEXT_MAX + 16];
    qivObjectivePopupText(qivTextWithNumber(shown, sizeof shown, text, number));
}

// --- the fleet-intelligence box ----------------------------------------------------

void qivPopupAddLine(const char* text)
{
    // In a full box the notice overwrites the last line. The early return leaves the count, width
    // and end time alone, so further lines do not keep the box up longer.
    if (qivBox.count == QIV_POPUP_LINES) {
        std::snprintf(qivBox.lines[QIV_POPUP_LINES - 1], sizeof qivBox.lines[0], "%s", QIV_POPUP_TRUNCATED);
        return;
    }
    char* line = qivBox.lines[qivBox.count];
    std::snprintf(line, sizeof qivBox.lines[0], "%.128s", text != nullptr ? text : "");
    const int32_t width = glfontWidth(line);
    // The first line starts the clock at the present time and drops the width of the box before.
    // This has to come before the count goes up. Three lines added at time 100 end at 100 plus
    // three times QIV_POPUP_LINE_SECONDS.
    if (qivBox.count == 0) {
        qivBox.endTime = universe.time;
        qivBox.width = QIV_POPUP_MIN_WIDTH;
    }
    ++qivBox.count;
    if (width > qivBox.width) {
        qivBox.width = width;
    }
    qivBox.endTime += QIV_POPUP_LINE_SECONDS;
}

void qivPopupClear()
{
    // Only the count is cleared; the old width and end time can still be read until the next first
    // line replaces them.
    qivBox.count = 0;
}

void qivPopupDraw()
{
    if (!mainGameRunning || qivBox.count == 0) {
        return;
    }
    // A cinematic discards the box for good; it does not come back when the cinematic ends.
    if (nisIsPlaying != 0) {
        qivBox.count = 0;
        return;
    }
    const int32_t h = glfontHeight();
    const int32_t x = QIV_LAYOUT_WIDTH / 2 - qivBox.width / 2;
    // Two rows are added to the lines, one for the title and one left blank below it. With a font
    // height of 12 and three lines this is 5 * 15 = 75, which puts y at 202.
    const int32_t height = (qivBox.count + 2) * (h + 3);
    const int32_t y = (QIV_LAYOUT_HEIGHT - height) / 2;
    // The background reaches the font height plus 9 beyond the text on each side, 21 for a height
    // of 12.
    const PrimRect back = {x - h - 9, y - h - 9, x + qivBox.width + h + 9, y + height + h + 9};
    primRectBeveledFill2D(&back, QIV_POPUP_BACK, 4, 4);
    primRectRoundedGradient(&back, 0, QIV_POPUP_RING_IN, QIV_POPUP_RING_OUT, 5, 4, 4);
    glfontPrint(x, y, QIV_POPUP_TITLE_COLOUR, QIV_POPUP_TITLE);
    for (int32_t i = 0; i < qivBox.count; ++i) {
        // 2 * h + 6 is two rows of h + 3, so the first line stands just below the blank row: at y
        // + 30 for a height of 12.
        glfontPrint(x, y + 2 * h + 6 + i * (h + 3), QIV_POPUP_TEXT_COLOUR, qivBox.lines[i]);
    }
    // Tested after drawing, so the box is still seen in the frame in which it ends. The clock is
    // universe.time, so the box stays while that stands still.
    if (universe.time > qivBox.endTime) {
        qivBox.count = 0;
    }
}

int32_t qivPopupLineCount()
{
    return qivBox.count;
}

const char* qivPopupLine(int32_t index)
{
    // The limit is the count and not the array size, because the lines beyond it may hold text of
    // an earlier box. The pointer leads into the box itself, so its text can change with the next
    // line added.
    return index >= 0 && index < qivBox.count ? qivBox.lines[index] : nullptr;
}

int32_t qivPopupWidth()
{
    return qivBox.width;
}

float qivPopupEndTime()
{
    return qivBox.endTime;
}

int32_t qivCinematicPlaying()
{
    return nisIsPlaying;
}

// --- pings -------------------------------------------------------------------------

void qivPingShip(const SelectionBuffer* selection, const char* label)
{
    const SelectionList* ships = qivListOf(selection);
    if (ships != nullptr) {
        // Marks the first ship only; qivPingShips passes on the whole list.
        pingAnomalyAdd(label, ships->ship[0]);
    }
}

void qivPingShips(const SelectionBuffer* selection, const char* label)
{
    const SelectionList* ships = qivListOf(selection);
    if (ships != nullptr) {
        pingShipsAdd(label, ships);
    }
}

void qivPingPoint(const float* point, const char* label)
{
    if (point != nullptr) {
        const Vector3 at = {point[0], point[1], point[2]};
        pingPointAdd(label, &at);
    }
}

int32_t qivPingRemove(const char* label)
{
    return pingRemoveByLabel(label);
}

// --- sound, speech and music -----------------------------------------------------------

void qivSoundEvent(int32_t event)
{
    soundEventPlaySound(nullptr, uint32_t(event), nullptr);
}

void qivShipsSoundEvent(const SelectionBuffer* selection, int32_t event)
{
    const SelectionList* ships = qivListOf(selection);
    if (ships != nullptr) {
        soundEventPlaySound(ships->ship[0], uint32_t(event), nullptr);
    }
}

int32_t qivSpeechEvent(uint32_t event, int32_t variation)
{
    // Cleared before the request, so that a signal left from earlier speech does not make
    // qivIntelEventEnded report this one as ended at once.
    subtitleRegion1Idle = 0;
    return speechEventRequest(nullptr, event, variation, 0, universe.curPlayerIndex, 0, 5.0f, 0);
}

void qivShipSpeechEvent(const SelectionBuffer* selection, uint32_t event, int32_t variation)
{
    const SelectionList* ships = qivListOf(selection);
    if (ships != nullptr) {
        // The first ship speaks. The idle signal is left alone here, unlike in qivSpeechEvent.
        speechEventRequest(ships->ship[0], event, variation, -1, -1, 0, 0.0f, 0);
    }
}

void qivSoundEventMask(uint32_t bits, int32_t flag)
{
    soundEventSpeechMaskSet(bits, flag);
}

void qivMusicPlay(int32_t track)
{
    soundEventTrackBegin(track);
}

void qivMusicStop(float seconds)
{
    soundEventTrackFadeOut(seconds);
}

// --- screen presentation ------------------------------------------------------------

void qivLetterboxIn(int32_t frames)
{
    // Fast forward ends when the bars come in; the slide out does not touch it.
    univFastForward = 0;
    qivLetterboxSlide(frames, QIV_SOUND_LETTERBOX_IN, &nisLetterboxInTime, &nisLetterboxOutTime);
}

void qivLetterboxOut(int32_t frames)
{
    qivLetterboxSlide(frames, QIV_SOUND_LETTERBOX_OUT, &nisLetterboxOutTime, &nisLetterboxInTime);
}

int32_t qivSubtitle(int32_t theme, int32_t milliseconds, const char* text)
{
    // Clears the signal for qivIntelEventEnded, as qivSpeechEvent does. The two card functions
    // leave it as it is.
    subtitleRegion1Idle = 0;
    // The length is measured here, so the text must not be null.
    qivCardQueue(theme, milliseconds, text, int32_t(std::strlen(text)));
    return qivSubtitleId;
}

int32_t qivShowLocationCard(int32_t milliseconds, const char* text)
{
    char card[SUBTITLE_TEXT_MAX + 16];
    // The numbers are written in hexadecimal, so 15 appears as f: "Dawn" becomes "#r3#tfDawn" with
    // length 10. The text is cut at 2039 characters, and the length passed on includes the six of
    // the prefix.
    const int written = std::snprintf(card, sizeof card, "#r%x#t%x%.2039s", 3u, 15u, text);
    return qivCardQueue(QIV_CARD_ACTOR, milliseconds, card, written);
}

int32_t qivShowCardText(int32_t milliseconds, const char* text)
{
    return qivCardQueue(QIV_CARD_ACTOR, milliseconds, text, int32_t(std::strlen(text)));
}

void qivStaticOverlayOn()
{
    const float w = float(mainScreenWidth);
    const int32_t halfHeight = mainScreenHeight / 2;
    const float h = float(mainScreenHeight);
    // The whole record is cleared first, so that any member not set below is zero on every call.
    qivStatic = {};
    qivStatic.slot = QIV_STATIC_SLOT;
    qivStatic.streakCount = 50;
    qivStatic.streakCountSpread = 5;
    // Pixels are turned into a scale on which the full screen width is 2: at a width of 640, 10
    // pixels become 0.03125.
    qivStatic.streakLength = 10.0f / w * 2.0f;
    qivStatic.streakLengthSpread = 2.0f / w;
    qivStatic.height = 1.0f - (0.325f + float(halfHeight)) / h * 2.0f;
    qivStatic.heightSpread = float(halfHeight) / h * 2.0f;
    qivStatic.hue = 0.5f;
    qivStatic.hueSpread = 0.5f;
    qivStatic.lightness = 0.9f;
    qivStatic.lightnessSpread = 0.1f;
    qivStatic.saturation = 0.5f;
    qivStatic.saturationSpread = 0.1f;
    qivStatic.alpha = 0.6f;
    qivStatic.alphaSpread = 0.1f;
    qivStatic.blend = 1;
    qivStatic.textured = 0;
    qivStatic.texture = -1;
    // The record outlives this call, so its address stays good while the overlay is shown.
    nisStaticOn(&qivStatic);
}

void qivStaticOverlayOff()
{
    nisStaticOff(QIV_STATIC_SLOT);
}

void qivBlankScreen()
{
    rndClearAllBuffers();
}

void qivShipsPlayEffect(const SelectionBuffer* selection, const char* fileName, int32_t value)
{
    // Compares the pointers and not the texts. The same name at another address is looked up
    // again, while new text at the same address would still get the old effect, so call
    // qivEffectCacheClear when the text behind a pointer changes.
    if (fileName != qivEffectName) {
        qivEffectName = fileName;
        qivEffectDef = fileName != nullptr ? etgRegistryLookup(fileName, false) : nullptr;
    }
    const SelectionList* ships = qivListOf(selection);
    if (ships == nullptr || qivEffectDef == nullptr) {
        return;
    }
    const float parameter = float(value);
    for (int32_t i = 0; i < ships->numShips; ++i) {
        Ship* ship = ships->ship[i];
        uint32_t parameters[2];
        // The effect takes its parameters as 32-bit words, so the floats are copied bit for bit:
        // 1.0 arrives as 0x3f800000, where a plain conversion would give 1. The first is the
        // ship's own collision sphere size, the second the script's value, the same for each ship.
        std::memcpy(&parameters[0], &univShipStaticsOf(ship)->collision.collspheresize, sizeof(float));
        std::memcpy(&parameters[1], &parameter, sizeof(float));
        etgStartEffect(qivEffectDef, ship, nullptr, nullptr, nullptr, 0.0f, QIV_SHIP_EFFECT_FLAGS, 2, parameters);
    }
}

void qivEffectCacheClear()
{
    // Name and definition are dropped together, so the next call with a non-null name does a new
    // lookup even for the pointer used last.
    qivEffectName = nullptr;
    qivEffectDef = nullptr;
}

// --- the fleet-intelligence wait ------------------------------------------------------

int32_t qivIntelEventEnded()
{
    // Read and cleared in one go, so one signal ends one wait. Scripts are meant to poll this
    // function until it answers nonzero.
    const int32_t flag = subtitleRegion1Idle;
    subtitleRegion1Idle = 0;
    if (flag != 0) {
        qivIntelStart = 0.0f;
        return flag;
    }
    // Zero means that no wait is being timed, so the first poll without a signal only starts the
    // clock.
    if (qivIntelStart == 0.0f) {
        qivIntelStart = universe.time;
        return 0;
    }
    // The way out when no signal comes. Both conditions must hold: a subtitle still active after
    // the timeout keeps the wait going, and the first poll after it has gone ends it.
    if (universe.time - qivIntelStart > SUBMESSAGE_SAFETY_TIMEOUT && !subtitleAnyActive()) {
        qivIntelStart = 0.0f;
        return 1;
    }
    return 0;
}

void qivIntelSkipClear()
{
    // Drops a waiting signal but leaves the clock of the wait running.
    subtitleRegion1Idle = 0;
}

void qivIntelSkip()
{
    // Raises the same signal that the end of speech would, so the next poll ends the wait and
    // resets its clock.
    subtitleRegion1Idle = 1;
}

void qivIntelClockReset()
{
    // Without this a new wait would be timed from the start of one that was broken off, and could
    // run out too early.
    qivIntelStart = 0.0f;
}
