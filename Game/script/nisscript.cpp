// Cinematics scripts: the keyword table that turns a cinematic's companion
// script into timed events, its running state, and object references.
//
// Lines are read top to bottom with the tweak reader; most keywords depend on
// state set by earlier lines ("at" the time, "with" the object, the card
// settings).  A line that cannot be used (an object keyword without a current
// object, a value that does not scan, an unknown string or selection, an
// unsafe path) makes no event and is reported on the debug output.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "effects/eval.h"
#include "orders/sellist.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "script/nislocal.h"
#include "script/qiv.h"
#include "universe/type.h"
#include "universe/univ.h"

// Turns script lines into an array of NisEvent hung on a NisHeader. nisScriptRead opens the parse,
// lets the tweak reader dispatch lines through nisScriptTable, then sorts the result and hands it
// over. The readers share nisParser, whose time, object and card fields persist from line to line,
// and they add events through eventAdd, which stamps in that state. Some keywords write to the
// header or to nisState instead of making an event. nisObjectIndexByName resolves object
// references for the readers and needs a header whose records are already loaded.
NisParserState nisParser;
// Set by nisScriptBegin and cleared by nisScriptEnd; a null target makes nisEventNew refuse object
// events.
NisHeader* nisParseTarget = nullptr;
int32_t nisParseEventCount = 0;
// The array under construction. It belongs to the parse until nisScriptEnd passes it to the
// header, and eventAdd may move it.
NisEvent* nisParseEvents = nullptr;
// Counts refused lines. nisScriptBegin does not clear it, so the count runs on from one script to
// the next.
int32_t nisParseRefused = 0;

NisShellState nisShell;

// Reads through the shell's pointer on each call, so a changed screen size is picked up. A null
// pointer or a size of zero or less gives 640, the width script coordinates are written for.
int32_t nisScreenWidth()
{
    return nisShell.screenWidth != nullptr && *nisShell.screenWidth > 0 ? *nisShell.screenWidth : 640;
}

// Falls back to 480 in the same way. readStaticOn divides by this result, so it must stay above
// zero.
int32_t nisScreenHeight()
{
    return nisShell.screenHeight != nullptr && *nisShell.screenHeight > 0 ? *nisShell.screenHeight : 480;
}

namespace {

// Converts script frame counts to seconds: 45 frames become 1.5.
constexpr float FRAMES_PER_SECOND = 30.0f;

// Only counts and reports; it does not stop the caller, which must return by itself before making
// an event.
void refuse(const char* why, const char* value)
{
    ++nisParseRefused;
    debugPrintf("%s (%d): %s: \"%s\"\n", tweakCurrentFileName, tweakCurrentLineNumber, why, value);
}

void upper(char* text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can be.
    for (; *text != '\0'; ++text) {
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
    }
}

// Ignores case by raising a copy, so the caller's text stays as written. The plural "frames"
// matches too, since it contains the word.
bool hasFrameWord(const char* text)
{
    char copy[TWEAK_LINE_CAPACITY];
    std::snprintf(copy, sizeof copy, "%s", text);
    upper(copy);
    return std::strstr(copy, "FRAME") != nullptr;
}

// A time written "%f" or "%f FRAME".
bool timeRead(const char* value, float* out)
{
    // The number must come first: "15 frames" gives 0.5 and "15" gives 15 seconds, while "FRAME
    // 15" does not scan. The output is written only on success, so a caller's old value survives a
    // bad line.
    float t = 0.0f;
    if (std::sscanf(value, "%f", &t) != 1) {
        return false;
    }
    *out = hasFrameWord(value) ? t / FRAMES_PER_SECOND : t;
    return true;
}

// A time written "%f" or "FRAME %f" (the word first).
bool frameFirstTimeRead(const char* value, float* out)
{
    char copy[TWEAK_LINE_CAPACITY];
    std::snprintf(copy, sizeof copy, "%s", value);
    upper(copy);
    float t = 0.0f;
    // Once the word is present the number must follow it directly: "FRAME 45" gives 1.5, but "45
    // FRAME" is rejected because nothing scans after the word.
    if (const char* word = std::strstr(copy, "FRAME"); word != nullptr) {
        if (std::sscanf(word + 5, "%f", &t) != 1) {
            return false;
        }
        *out = t / FRAMES_PER_SECOND;
        return true;
    }
    if (std::sscanf(copy, "%f", &t) != 1) {
        return false;
    }
    *out = t;
    return true;
}

// A level with "%" anywhere meaning hundredths.
bool levelRead(const char* value, float* out)
{
    // Both "50%" and "0.5" give 0.5. As the percent sign is looked for in the whole text, callers
    // with several fields must have it mean the level.
    float level = 0.0f;
    if (std::sscanf(value, "%f", &level) != 1) {
        return false;
    }
    *out = std::strchr(value, '%') != nullptr ? level / 100.0f : level;
    return true;
}

// Appends a zeroed event stamped with the current time, so parameters a reader does not set read
// as zero. The returned pointer holds only until the next event is added, because growing the
// array may move it; fill the event in at once.
NisEvent* eventAdd(int32_t code, int32_t object)
{
    nisParseEvents = static_cast<NisEvent*>(
        memResize(nisParseEvents, sizeof(NisEvent) * size_t(nisParseEventCount + 1), MEM_FROM_TOP));
    NisEvent* event = &nisParseEvents[nisParseEventCount++];
    *event = {};
    event->time = nisParser.time;
    event->code = code;
    event->object = object;
    // The rising number records script order, which nisScriptEnd uses to order events that share a
    // time.
    event->sequence = ++nisParser.sequence;
    return event;
}

// An event of the current object; null (the line refused) without one.
NisEvent* nisEventNew(int32_t code, const char* value)
{
    // The index is checked against the record count as well as for -1, so an event made here
    // refers to an existing record.
    if (nisParseTarget == nullptr || nisParser.object < 0 || nisParser.object >= nisParseTarget->objectCount) {
        refuse("no object for this line", value);
        return nullptr;
    }
    return eventAdd(code, nisParser.object);
}

// Stores object 0, which is also the index of the first record, so a global event has to be
// recognised by its code. The result is not null, and callers write to it directly.
NisEvent* nisEventNewGlobal(int32_t code)
{
    return eventAdd(code, 0);
}

// Table entries carry a pointer to an integer rather than the integer itself; readers shared by
// several keywords fetch it here.
int32_t codeOf(const void* word)
{
    return *static_cast<const int32_t*>(word);
}

// Codes handed to the shared parsers as their variable word.
int32_t codeWords[NIS_EV_CODES];
// Selectors for keyword pairs that share one reader, such as "textFadeIn" and "textFadeOut". The
// table keeps their addresses, so they need static storage.
const int32_t WORD_ZERO = 0;
const int32_t WORD_ONE = 1;
// Fills the array during static initialisation so that entry i holds i. The table stores only
// addresses; the values are read when a line is parsed.
struct CodeWordsFill {
    CodeWordsFill()
    {
        for (int32_t i = 0; i < NIS_EV_CODES; ++i) {
            codeWords[i] = i;
        }
    }
} codeWordsFill;

// --- State keywords ---------------------------------------------------------

void readAt(const char*, char* value, void*, size_t)
{
    // Later events take this time until the next "at". A bad value leaves the previous time in
    // force. Times need not rise through the script, since the events are sorted at the end.
    if (!frameFirstTimeRead(value, &nisParser.time)) {
        refuse("not a time", value);
    }
}

void readWith(const char*, char* value, void*, size_t)
{
    // A failed lookup clears the current object instead of keeping the old one, so the lines that
    // follow are refused rather than applied to the wrong object.
    nisParser.object = nisParseTarget != nullptr ? nisObjectIndexByName(nisParseTarget, value) : -1;
    if (nisParser.object < 0) {
        refuse("no such object", value);
    }
}

void readBlockEnd(const char*, char*, void*, size_t)
{
    // After the closing brace, object keywords are refused until another "with" succeeds.
    nisParser.object = -1;
}

void readSwapRaces(const char*, char*, void*, size_t)
{
    // With no current player, or one of race 0, the records keep their races and the flag stays
    // unset.
    if (universe.curPlayer == nullptr || universe.curPlayer->race == 0) {
        return;
    }
    for (int32_t i = 0; i < nisParseTarget->objectCount; ++i) {
        uint32_t& category = nisParseTarget->objects[i].category;
        const uint32_t race = category & NIS_CAT_MASK;
        // Only categories 0 and 1 are exchanged: 0 becomes 1 and 1 becomes 0. The centre mark
        // shares the word and is put back; other categories are left alone.
        if (race <= 1) {
            category = (category & NIS_CENTRE_MARK) | (1 - race);
        }
    }
    // Tells nisObjectIndexByName to exchange race prefixes as well. Without it, references written
    // for the original races would miss the records just changed.
    nisParseTarget->flags |= NIS_RACES_SWAPPED;
}

void readCentreShip(const char*, char* value, void*, size_t)
{
    if (nisParser.object < 0) {
        refuse("no object for this line", value);
        return;
    }
    // The mark is kept in the category word beside the category itself, which is why other code
    // masks with NIS_CAT_MASK before comparing.
    nisParseTarget->objects[nisParser.object].category |= NIS_CENTRE_MARK;
}

void readMidPointLookAt(const char*, char*, void*, size_t)
{
    // Stores the index of the current object, or -1 when there is none.
    nisParseTarget->focusObject = nisParser.object;
}

void readTextFont(const char*, char* value, void*, size_t)
{
    // The path is checked before the font registry sees it. A refused line leaves the previous
    // font in use for later cards.
    if (!fileNameIsSafe(value)) {
        refuse("not a font inside the data folder", value);
        return;
    }
    nisParser.cardFont = fontRegAcquire(value);
}

void readTextColor(const char*, char* value, void*, size_t)
{
    int r = 0, g = 0, b = 0;
    if (std::sscanf(value, "%d,%d,%d", &r, &g, &b) != 3) {
        refuse("not a colour", value);
        return;
    }
    // Packs red into the lowest byte and sets the top byte to full: "255,128,0" becomes
    // 0xFF0080FF. Each component keeps its low eight bits, so 256 wraps to 0.
    nisParser.cardColour = uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16 | 0xFF000000u;
}

void readTextPosition(const char*, char* value, void*, size_t)
{
    // Scanned into locals so that a line with only one good number changes neither coordinate.
    int x = 0, y = 0;
    if (std::sscanf(value, "%d,%d", &x, &y) != 2) {
        refuse("not a position", value);
        return;
    }
    nisParser.cardX = x;
    nisParser.cardY = y;
}

void readTextMargin(const char*, char* value, void*, size_t)
{
    // The margin is where text resumes after a "#n" break; readTextCard also narrows it to 16 bits
    // for the card.
    if (std::sscanf(value, "%d", &nisParser.cardMargin) != 1) {
        refuse("not a margin", value);
    }
}

void readTextDuration(const char*, char* value, void*, size_t)
{
    if (!timeRead(value, &nisParser.cardDuration)) {
        refuse("not a time", value);
    }
}

void readTextFade(const char*, char* value, void* word, size_t)
{
    // Word 0 selects the fade-in and word 1 the fade-out; the chosen value applies to cards made
    // after this line.
    float* fade = codeOf(word) == 0 ? &nisParser.cardFadeIn : &nisParser.cardFadeOut;
    if (!timeRead(value, fade)) {
        refuse("not a time", value);
    }
}

// Reads a blend time and an optional trigger time, each with its own optional frame word. "30
// frames, 60 frames" splits into four tokens and gives 1.0 and 2.0 seconds; "2, 5" gives 2 and 5.
// The result goes to nisState, not to an event, so the "at" time plays no part.
void readCameraBlendIn(const char*, char* value, void*, size_t)
{
    char copy[TWEAK_LINE_CAPACITY];
    std::snprintf(copy, sizeof copy, "%s", value);
    upper(copy);
    // Unused entries are empty strings, so the frame test on the second token works even when
    // there is just one.
    const char* tokens[4] = {"", "", "", ""};
    int count = 0;
    for (char* token = std::strtok(copy, " ,\t\n"); token != nullptr && count < 4;
         token = std::strtok(nullptr, " ,\t\n")) {
        tokens[count++] = token;
    }
    float blend = 0.0f;
    if (count == 0 || std::sscanf(tokens[0], "%f", &blend) != 1) {
        refuse("not a blend time", value);
        return;
    }
    int next = 1;
    if (std::strstr(tokens[1], "FRAME") != nullptr) {
        blend /= FRAMES_PER_SECOND;
        // The frame word took the second token, so the trigger time is looked for in the third.
        next = 2;
    }
    // -1 stands for no trigger time given.
    float trigger = -1.0f;
    if (next < count && std::sscanf(tokens[next], "%f", &trigger) == 1) {
        if (next + 1 < count && std::strstr(tokens[next + 1], "FRAME") != nullptr) {
            trigger /= FRAMES_PER_SECOND;
        }
    } else {
        trigger = -1.0f;
    }
    nisState.blendTime = blend;
    nisState.triggerTime = trigger;
}

// "wideScreenIn" (word 0) sets the slide-in; "wideScreenOut" (1) makes an event.
void readWideScreen(const char*, char* value, void* word, size_t)
{
    float t = 0.0f;
    if (!timeRead(value, &t)) {
        refuse("not a time", value);
        return;
    }
    // The slide-in time is stored at once, whatever the "at" time; only the slide-out becomes a
    // timed event.
    if (codeOf(word) == 0) {
        nisState.slideInTime = t;
    } else {
        nisEventNewGlobal(NIS_EV_WIDE_SCREEN_OUT)->param[0].f = t;
    }
}

// --- Event keywords ---------------------------------------------------------

// Object events without a value (the word is the code; deaths carry their kind).
void readObjectFlag(const char*, char* value, void* word, size_t)
{
    const int32_t code = codeOf(word);
    // The comparison relies on the death codes being numbered up to NIS_EV_DEATH_BEAM, with the
    // other codes used here above it. Renumbering the codes must keep that order.
    if (NisEvent* event = nisEventNew(code, value); event != nullptr && code <= NIS_EV_DEATH_BEAM) {
        event->param[0].i = code;
    }
}

// Global events without a value.
void readGlobalFlag(const char*, char*, void* word, size_t)
{
    nisEventNewGlobal(codeOf(word));
}

// Object events with one integer.
void readObjectInt(const char*, char* value, void* word, size_t)
{
    int n = 0;
    // The number is checked before the object, so a line wrong in both ways is reported once.
    if (std::sscanf(value, "%d", &n) != 1) {
        refuse("not a number", value);
        return;
    }
    if (NisEvent* event = nisEventNew(codeOf(word), value); event != nullptr) {
        event->param[0].i = n;
    }
}

// Global events with one integer.
void readGlobalInt(const char*, char* value, void* word, size_t)
{
    int n = 0;
    if (std::sscanf(value, "%d", &n) != 1) {
        refuse("not a number", value);
        return;
    }
    nisEventNewGlobal(codeOf(word))->param[0].i = n;
}

// Global events with one real ("%f"), a level for the volumes.
void readGlobalReal(const char*, char* value, void* word, size_t)
{
    float f = 0.0f;
    // The number is stored as written: unlike levelRead, this does not scale a percent sign, so
    // "50%" gives 50.
    if (std::sscanf(value, "%f", &f) != 1) {
        refuse("not a number", value);
        return;
    }
    nisEventNewGlobal(codeOf(word))->param[0].f = f;
}

// Global events with one time.
void readGlobalTime(const char*, char* value, void* word, size_t)
{
    float t = 0.0f;
    if (!timeRead(value, &t)) {
        refuse("not a time", value);
        return;
    }
    nisEventNewGlobal(codeOf(word))->param[0].f = t;
}

// Two objects are involved: the current object is the attacker and becomes the event's object,
// while the named one is stored as an index in the first parameter.
void readAttack(const char*, char* value, void*, size_t)
{
    const int32_t target = nisObjectIndexByName(nisParseTarget, value);
    if (target < 0) {
        refuse("no such object", value);
        return;
    }
    if (NisEvent* event = nisEventNew(NIS_EV_ATTACK, value); event != nullptr) {
        event->param[0].i = target;
    }
}

// Speech values: an expression, then an optional variation and, for
// "speechEvent", an optional "ACTOR n".
void readSpeech(const char*, char* value, void* word, size_t)
{
    const int32_t code = codeOf(word);
    char token[TWEAK_LINE_CAPACITY];
    size_t n = 0;
    int depth = 0;
    const char* at = value;
    for (; *at != '\0' && n + 1 < sizeof token; ++at) {
        // A separator ends the expression only outside parentheses, so the arguments of a call may
        // contain commas and spaces.
        if (depth == 0 && (*at == ' ' || *at == ',' || *at == '\t')) {
            break;
        }
        depth += *at == '(' ? 1 : (*at == ')' ? -1 : 0);
        token[n++] = *at;
        // The parenthesis that closes the outermost group ends the expression, and the scan moves
        // past it. In "F(1, 2), 3" the token is "F(1, 2)" and the variation read after the comma
        // is 3.
        if (depth == 0 && *at == ')') {
            ++at;
            break;
        }
    }
    token[n] = '\0';
    int32_t error = 0;
    const double speech = evalCompute(token, &error);
    if (error != 0) {
        refuse("not a speech expression", value);
        return;
    }
    // Stays 0 when no variation is given or it does not scan.
    int variation = 0;
    if (*at != '\0') {
        std::sscanf(at + 1, "%d", &variation);
    }
    auto bits = static_cast<uint32_t>(variation);
    if (code == NIS_EV_SPEECH) {
        char copy[TWEAK_LINE_CAPACITY];
        std::snprintf(copy, sizeof copy, "%s", value);
        upper(copy);
        int actor = 0;
        if (const char* word2 = std::strstr(copy, "ACTOR");
            word2 != nullptr && std::sscanf(word2 + 5, "%d", &actor) == 1) {
            // The actor takes the top three bits and the variation lies below: variation 2 with
            // "ACTOR 1" gives 0x20000002.
            bits |= static_cast<uint32_t>(actor) << 29;
        } else {
            // All three top bits set means no actor was named, so variation 2 alone gives
            // 0xE0000002. Actor 7 would produce the same bits.
            bits |= 0xE0000000u;
        }
    }
    if (NisEvent* event = nisEventNew(code, value); event != nullptr) {
        event->param[0].i = static_cast<int32_t>(speech);
        event->param[1].i = static_cast<int32_t>(bits);
    }
}

void readRemainAtEnd(const char*, char* value, void*, size_t)
{
    if (NisEvent* event = nisEventNew(NIS_EV_REMAIN_AT_END, value); event != nullptr) {
        // The text is optional; a null parameter marks a line without one.
        event->param[0].p = value[0] != '\0' ? memStrClone(value) : nullptr;
    }
}

void readCameraFov(const char*, char* value, void*, size_t)
{
    float angle = 0.0f;
    if (std::sscanf(value, "%f", &angle) != 1) {
        refuse("not an angle", value);
        return;
    }
    if (NisEvent* event = nisEventNew(NIS_EV_CAMERA_FOV, value); event != nullptr) {
        event->param[0].f = angle;
    }
}

// Lines of a card's text end at each "#n".
const char* lineBreak(const char* text)
{
    return std::strstr(text, "#n");
}

void readTextCard(const char*, char* value, void*, size_t)
{
    const int slot = langKeyIndex(value);
    // The slot must be in range before it indexes the string table, and an entry in range may
    // still be null.
    if (slot < 0 || slot >= LANG_STRING_COUNT || langStrings[slot] == nullptr) {
        refuse("no such string", value);
        return;
    }
    const char* text = langStrings[slot];
    size_t length = std::strlen(text);
    // Removes one enclosing quote at each end. The length is tested again for the second, so a
    // text made of a single quote shrinks to empty instead of reading before its start.
    if (length > 0 && text[0] == '"') {
        ++text;
        --length;
    }
    if (length > 0 && text[length - 1] == '"') {
        --length;
    }
    // The card and its text share one block, with the text straight after the struct, so they are
    // released together. Clearing the struct afterwards does not touch the text.
    auto* card = static_cast<NisTextCard*>(memAlloc(sizeof(NisTextCard) + length + 1, MEM_FROM_TOP));
    char* copy = reinterpret_cast<char*>(card + 1);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    *card = {};
    // The settings are copied, so later text keywords affect only cards that follow.
    card->duration = nisParser.cardDuration;
    card->fadeIn = nisParser.cardFadeIn;
    card->fadeOut = nisParser.cardFadeOut;
    card->colour = nisParser.cardColour;
    card->font = nisParser.cardFont;
    card->x = nisParser.cardX;
    card->y = nisParser.cardY;
    card->margin = static_cast<int16_t>(nisParser.cardMargin);
    card->text = copy;
    nisEventNewGlobal(NIS_EV_TEXT_CARD)->param[0].p = card;

    // The next card's default place follows this one's text.
    const int32_t previous = glfontSelect(nisParser.cardFont);
    const char* line = copy;
    for (const char* next = lineBreak(line); next != nullptr; next = lineBreak(line)) {
        // Each break moves down one line and back to the margin. With a font height of 12, a card
        // at y 100 with one "#n" leaves the next at y 113, placed after the width of the second
        // line.
        nisParser.cardY += glfontHeight() + 1;
        nisParser.cardX = nisParser.cardMargin;
        line = next + 2;
    }
    nisParser.cardX += glfontWidth(line);
    glfontSelect(previous);
}

void readTextScroll(const char*, char* value, void*, size_t)
{
    float distance = 0.0f, time = 0.0f;
    if (std::sscanf(value, "%f,%f", &distance, &time) != 2) {
        refuse("not a distance and time", value);
        return;
    }
    // The frame word applies to the time alone: "100,60 frames" scrolls a distance of 100 in 2
    // seconds.
    if (hasFrameWord(value)) {
        time /= FRAMES_PER_SECOND;
    }
    NisEvent* event = nisEventNewGlobal(NIS_EV_TEXT_SCROLL);
    event->param[0].f = distance;
    event->param[1].f = time;
}

void readFadeSet(const char*, char* value, void*, size_t)
{
    float level = 0.0f;
    if (!levelRead(value, &level)) {
        refuse("not a level", value);
        return;
    }
    nisEventNewGlobal(NIS_EV_FADE_SET)->param[0].f = level;
}

void readFadeTo(const char*, char* value, void*, size_t)
{
    float level = 0.0f, time = 0.0f;
    const char* comma = std::strchr(value, ',');
    // The level comes from before the comma and the time from after it: "50%,15 frames" gives 0.5
    // and 0.5 seconds.
    if (comma == nullptr || !levelRead(value, &level) || !timeRead(comma + 1, &time)) {
        refuse("not a level and time", value);
        return;
    }
    NisEvent* event = nisEventNewGlobal(NIS_EV_FADE_TO);
    event->param[0].f = level;
    event->param[1].f = time;
}

void readMeshAnimStart(const char*, char* value, void*, size_t)
{
    if (NisEvent* event = nisEventNew(NIS_EV_MESH_ANIM_START, value); event != nullptr) {
        event->param[0].p = memStrClone(value);
    }
}

void readMeshAnimSeek(const char*, char* value, void*, size_t)
{
    // This is a position within the animation, kept in the parameter; the moment of the seek is
    // still the "at" time.
    float t = 0.0f;
    if (!frameFirstTimeRead(value, &t)) {
        refuse("not a time", value);
        return;
    }
    if (NisEvent* event = nisEventNew(NIS_EV_MESH_ANIM_SEEK, value); event != nullptr) {
        event->param[0].f = t;
    }
}

void readEnvironment(const char*, char* value, void*, size_t)
{
    // strtok writes into its input, so it works on a copy and a refusal can still show the whole
    // line.
    char copy[TWEAK_LINE_CAPACITY];
    std::snprintf(copy, sizeof copy, "%s", value);
    const char* name = std::strtok(copy, " \n\t,");
    const char* azimuth = std::strtok(nullptr, " \n\t,");
    const char* elevation = std::strtok(nullptr, " \n\t,");
    NisEnvironment environment{};
    // The tests run in order: the name must exist before it is measured, and its length must leave
    // room for the terminator because strcpy below does no check.
    if (name == nullptr || std::strlen(name) >= sizeof environment.name || !fileNameIsSafe(name) ||
        azimuth == nullptr || elevation == nullptr || std::sscanf(azimuth, "%f", &environment.azimuth) != 1 ||
        std::sscanf(elevation, "%f", &environment.elevation) != 1) {
        refuse("not a background, azimuth and elevation", value);
        return;
    }
    std::strcpy(environment.name, name);
    // Allocated only after all three fields are accepted, so a refused line leaves no block
    // behind.
    auto* block = static_cast<NisEnvironment*>(memAlloc(sizeof(NisEnvironment), MEM_FROM_TOP));
    *block = environment;
    nisEventNewGlobal(NIS_EV_ENVIRONMENT)->param[0].p = block;
}

void readSmpteOn(const char*, char* value, void*, size_t)
{
    tweakCommasToSpaces(value);
    // These values stand for fields the line leaves out. The time code and the two coordinates are
    // required; the rest may be dropped from the end backwards.
    char code[64] = "", flag[16] = "TRUE", font[64] = "default.kff", text[TWEAK_LINE_CAPACITY] = "%s";
    int x = 0, y = 0, r = 255, g = 255, b = 255;
    // The widths leave one byte for the terminator in each buffer, so TWEAK_LINE_CAPACITY must be
    // at least 650. The last field stops at white space, so the text is a single word.
    if (std::sscanf(value, "%63s %d %d %15s %d %d %d %63s %649s", code, &x, &y, flag, &r, &g, &b, font, text) < 3) {
        refuse("not a time code and place", value);
        return;
    }
    if (!fileNameIsSafe(font)) {
        refuse("not a font inside the data folder", value);
        return;
    }
    float hours = 0, minutes = 0, seconds = 0, frames = 0;
    // Parts missing from the code stay zero.
    std::sscanf(code, "%f:%f:%f:%f", &hours, &minutes, &seconds, &frames);
    const size_t length = std::strlen(text);
    auto* block = static_cast<NisSmpte*>(memAlloc(sizeof(NisSmpte) + length + 1, MEM_FROM_TOP));
    char* pattern = reinterpret_cast<char*>(block + 1);
    std::memcpy(pattern, text, length + 1);
    *block = {};
    // Positions are written for a 640 by 480 screen: x 320 on a screen 1280 wide becomes 640.
    block->x = x * nisScreenWidth() / 640;
    block->y = y * nisScreenHeight() / 480;
    block->rightAligned = static_cast<uint8_t>(tweakTextIsTrue(flag));
    block->font = fontRegAcquire(font);
    block->colour = uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16 | 0xFF000000u;
    // The offset is the script time at which the code would read zero. At time 10 with code
    // "00:00:05:15" it is 10 - 5.5 = 4.5.
    block->timeOffset = nisParser.time - (hours * 3600.0f + minutes * 60.0f + seconds + frames / FRAMES_PER_SECOND);
    block->text = pattern;
    nisEventNewGlobal(NIS_EV_SMPTE_ON)->param[0].p = block;
}

void readStaticOn(const char*, char* value, void*, size_t)
{
    tweakCommasToSpaces(value);
    int slot = 0, count = 0, countSpread = 0;
    float length = 0, lengthSpread = 0, position = 0, positionSpread = 0;
    // Defaults for omitted colour fields, in value and spread pairs: lightness and alpha are 1,
    // everything else 0.
    float colour[8] = {0, 0, 1.0f, 0, 0, 0, 1.0f, 0};
    char flag[16] = "TRUE";
    // The first seven numbers are required. The slot is checked here because "staticOff" uses the
    // same range to name it.
    if (std::sscanf(value, "%d %d %d %f %f %f %f %f %f %f %f %f %f %f %f %15s", &slot, &count, &countSpread, &length,
                    &lengthSpread, &position, &positionSpread, &colour[0], &colour[1], &colour[2], &colour[3],
                    &colour[4], &colour[5], &colour[6], &colour[7], flag) < 7 ||
        slot < 0 || slot >= NIS_STATIC_SLOTS) {
        refuse("not a static setting", value);
        return;
    }
    const auto height = static_cast<float>(nisScreenHeight());
    auto* block = static_cast<NisStatic*>(memAlloc(sizeof(NisStatic), MEM_FROM_TOP));
    *block = {};
    block->slot = slot;
    // Counts are given for 480 lines and grow with the screen: 100 streaks become 200 at a height
    // of 960.
    block->streakCount = static_cast<int32_t>(static_cast<float>(count) * height / 480.0f);
    block->streakCountSpread = static_cast<int32_t>(static_cast<float>(countSpread) * height / 480.0f);
    // Divides by half of 640, so a length of 320 becomes 1.0 on a scale where the screen is 2
    // wide.
    block->streakLength = length / 320.0f;
    block->streakLengthSpread = lengthSpread / 320.0f;
    // Turns a line counted down from the top into a height running from about 1 at the top to
    // about -1 at the bottom; 240 lands close to 0. The spread is a distance, so it is only
    // scaled.
    block->height = 1.0f - 2.0f * (position * height / 480.0f + 0.325f) / height;
    block->heightSpread = positionSpread / 240.0f;
    block->hue = colour[0];
    block->hueSpread = colour[1];
    block->lightness = colour[2];
    block->lightnessSpread = colour[3];
    block->saturation = colour[4];
    block->saturationSpread = colour[5];
    block->alpha = colour[6];
    block->alphaSpread = colour[7];
    // Blending is left off only when alpha is exactly 1 with no spread, the case where no streak
    // can be translucent.
    block->blend = static_cast<uint8_t>(!(colour[6] == 1.0f && colour[7] == 0.0f));
    block->textured = static_cast<uint8_t>(tweakTextIsTrue(flag));
    block->texture = -1;
    nisEventNewGlobal(NIS_EV_STATIC_ON)->param[0].p = block;
}

void readStaticOff(const char*, char* value, void*, size_t)
{
    int slot = 0;
    if (std::sscanf(value, "%d", &slot) != 1 || slot < 0 || slot >= NIS_STATIC_SLOTS) {
        refuse("not a static slot", value);
        return;
    }
    nisEventNewGlobal(NIS_EV_STATIC_OFF)->param[0].i = slot;
}

// "hideDerelict" (word 0) and "showDerelict" (1).
void readDerelictShow(const char*, char* value, void* word, size_t)
{
    const int type = typeDerelictFromName(value);
    if (type < 0) {
        refuse("no such derelict type", value);
        return;
    }
    // The value names a derelict type rather than a record, so the event is global and needs no
    // current object.
    nisEventNewGlobal(codeOf(word) == 0 ? NIS_EV_HIDE_DERELICT : NIS_EV_SHOW_DERELICT)->param[0].i = type;
}

void readNewNis(const char*, char* value, void*, size_t)
{
    char nisName[TWEAK_LINE_CAPACITY] = "", scriptName[TWEAK_LINE_CAPACITY] = "";
    // The 5 covers the four characters of the "nis\" prefix plus the terminator, so the complete
    // path fits in FILE_NAME_CAPACITY.
    if (std::sscanf(value, "%649s %649s", nisName, scriptName) != 2 || !fileNameIsSafe(nisName) ||
        !fileNameIsSafe(scriptName) || std::strlen(nisName) + 5 > FILE_NAME_CAPACITY ||
        std::strlen(scriptName) + 5 > FILE_NAME_CAPACITY) {
        refuse("not two file names inside the data folder", value);
        return;
    }
    auto* chain = static_cast<NisChain*>(memAlloc(sizeof(NisChain), MEM_FROM_TOP));
    const std::string nisPath = std::string("nis\\") + nisName;
    const std::string scriptPath = std::string("nis\\") + scriptName;
    // The strings built above end with this function, so the chain holds clones.
    chain->nisPath = memStrClone(nisPath.c_str());
    chain->scriptPath = memStrClone(scriptPath.c_str());
    NisEvent* event = nisEventNewGlobal(NIS_EV_NEW_NIS);
    // Replaces the time stamped by eventAdd with one NIS_STEP before the "at" time, which also
    // changes its place in the final sort.
    event->time = nisParser.time - NIS_STEP;
    event->param[0].p = chain;
}

void readAttackSelection(const char*, char* value, void*, size_t)
{
    const SelectionBuffer* selection = qivSelectionLookup(value);
    if (selection == nullptr || selection->list == nullptr) {
        refuse("no such selection", value);
        return;
    }
    // The event is made before the copy, so a line without a current object allocates nothing. No
    // other event is added before the pointer is used.
    NisEvent* event = nisEventNew(NIS_EV_ATTACK_SELECTION, value);
    if (event == nullptr) {
        return;
    }
    const int32_t count = selection->list->numShips;
    // Copies the list as it stands while the script is being read; ships added to or removed from
    // the selection later do not change the event. An empty list still gets room for one entry.
    auto* copy = static_cast<SelectionList*>(memAlloc(SEL_LIST_BYTES(std::max(count, 1)), MEM_FROM_TOP));
    std::memcpy(copy, selection->list, SEL_LIST_BYTES(count));
    event->param[0].p = copy;
}

void readHealth(const char*, char* value, void*, size_t)
{
    float fraction = 0.0f;
    if (!levelRead(value, &fraction)) {
        refuse("not a fraction", value);
        return;
    }
    if (NisEvent* event = nisEventNew(NIS_EV_HEALTH, value); event != nullptr) {
        event->param[0].f = fraction;
    }
}

// Returns an address inside codeWords, which outlives the table that keeps it.
void* word(int32_t code)
{
    return &codeWords[code];
}

// Pass only objects with static storage, because the address is kept. The cast merely fits the
// table's pointer type; the readers fetch the value through codeOf and do not write to it.
void* constWord(const int32_t& value)
{
    return const_cast<int32_t*>(&value);
}

} // namespace

// Maps keywords to readers. The third column must be set for readers that call codeOf, since they
// dereference it without a test. Several keywords may share a reader and differ only in that word.
// The entry of nulls ends the table and must stay last.
const TweakEntry nisScriptTable[] = {
    {"at", readAt, nullptr, 0},
    {"with", readWith, nullptr, 0},
    {"}", readBlockEnd, nullptr, 0},
    {"swapRaces", readSwapRaces, nullptr, 0},
    {"centreShip", readCentreShip, nullptr, 0},
    {"midPointLookAt", readMidPointLookAt, nullptr, 0},
    {"textFont", readTextFont, nullptr, 0},
    {"textColor", readTextColor, nullptr, 0},
    {"textPosition", readTextPosition, nullptr, 0},
    {"textMargin", readTextMargin, nullptr, 0},
    {"textDuration", readTextDuration, nullptr, 0},
    {"textFadeIn", readTextFade, constWord(WORD_ZERO), 0},
    {"textFadeOut", readTextFade, constWord(WORD_ONE), 0},
    {"cameraBlendIn", readCameraBlendIn, nullptr, 0},
    {"wideScreenIn", readWideScreen, constWord(WORD_ZERO), 0},
    {"wideScreenOut", readWideScreen, constWord(WORD_ONE), 0},
    {"deathDamage", readObjectFlag, word(NIS_EV_DEATH_DAMAGE), 0},
    {"deathProjectile", readObjectFlag, word(NIS_EV_DEATH_PROJECTILE), 0},
    {"deathBeam", readObjectFlag, word(NIS_EV_DEATH_BEAM), 0},
    {"attack", readAttack, nullptr, 0},
    {"haltAttack", readObjectFlag, word(NIS_EV_HALT_ATTACK), 0},
    {"fire", readObjectFlag, word(NIS_EV_FIRE), 0},
    {"show", readObjectFlag, word(NIS_EV_SHOW), 0},
    {"hide", readObjectFlag, word(NIS_EV_HIDE), 0},
    {"invincible", readObjectFlag, word(NIS_EV_INVINCIBLE), 0},
    {"vincible", readObjectFlag, word(NIS_EV_VINCIBLE), 0},
    {"soundEvent", readObjectInt, word(NIS_EV_SOUND), 0},
    {"speechEvent", readSpeech, word(NIS_EV_SPEECH), 0},
    {"remainAtEnd", readRemainAtEnd, nullptr, 0},
    {"fleetSpeechEvent", readSpeech, word(NIS_EV_FLEET_SPEECH), 0},
    {"cameraFOV", readCameraFov, nullptr, 0},
    {"cameraCut", readGlobalTime, word(NIS_EV_CAMERA_CUT), 0},
    {"textCard", readTextCard, nullptr, 0},
    {"textScroll", readTextScroll, nullptr, 0},
    {"focus", readGlobalFlag, word(NIS_EV_FOCUS), 0},
    {"focusAtEnd", readObjectFlag, word(NIS_EV_FOCUS_AT_END), 0},
    {"startMusic", readGlobalInt, word(NIS_EV_START_MUSIC), 0},
    {"stopMusic", readGlobalTime, word(NIS_EV_STOP_MUSIC), 0},
    {"fadeSet", readFadeSet, nullptr, 0},
    {"fadeTo", readFadeTo, nullptr, 0},
    {"colorScheme", readObjectInt, word(NIS_EV_COLOR_SCHEME), 0},
    {"meshAnimStart", readMeshAnimStart, nullptr, 0},
    {"meshAnimStop", readObjectFlag, word(NIS_EV_MESH_ANIM_STOP), 0},
    {"meshAnimPause", readObjectFlag, word(NIS_EV_MESH_ANIM_PAUSE), 0},
    {"meshAnimSeek", readMeshAnimSeek, nullptr, 0},
    {"blendCameraToFocus", readGlobalFlag, word(NIS_EV_BLEND_CAMERA_TO_FOCUS), 0},
    {"musicVolume", readGlobalReal, word(NIS_EV_MUSIC_VOLUME), 0},
    {"speechVolume", readGlobalReal, word(NIS_EV_SPEECH_VOLUME), 0},
    {"SFXVolume", readGlobalReal, word(NIS_EV_SFX_VOLUME), 0},
    {"trailMove", readObjectFlag, word(NIS_EV_TRAIL_MOVE), 0},
    {"trailZero", readObjectFlag, word(NIS_EV_TRAIL_ZERO), 0},
    {"pauseUniverseToggle", readGlobalFlag, word(NIS_EV_PAUSE_TOGGLE), 0},
    {"hideUniverseToggle", readGlobalFlag, word(NIS_EV_HIDE_TOGGLE), 0},
    {"environment", readEnvironment, nullptr, 0},
    {"animaticSpeechEvent", readSpeech, word(NIS_EV_ANIMATIC_SPEECH), 0},
    {"SMPTEOn", readSmpteOn, nullptr, 0},
    {"SMPTEOff", readGlobalFlag, word(NIS_EV_SMPTE_OFF), 0},
    {"staticOn", readStaticOn, nullptr, 0},
    {"staticOff", readStaticOff, nullptr, 0},
    {"hideDerelict", readDerelictShow, constWord(WORD_ZERO), 0},
    {"showDerelict", readDerelictShow, constWord(WORD_ONE), 0},
    {"newNIS", readNewNis, nullptr, 0},
    {"attributes", readObjectInt, word(NIS_EV_ATTRIBUTES), 0},
    {"attackQivSelection", readAttackSelection, nullptr, 0},
    {"keepMovingAtEnd", readObjectFlag, word(NIS_EV_KEEP_MOVING_AT_END), 0},
    {"health", readHealth, nullptr, 0},
    {"numberLODs", readObjectInt, word(NIS_EV_NUMBER_LODS), 0},
    {nullptr, nullptr, nullptr, 0},
};

// Must run before any line is read, with the object records in place. The old array pointer is
// dropped, not released, because nisScriptEnd has already given that array to its header.
void nisScriptBegin(NisHeader* header)
{
    nisParseTarget = header;
    nisParseEventCount = 0;
    nisParseEvents = nullptr;
}

// Hands the events to the header, which holds them from here on, and clears the parse globals so
// that the next script starts with a new array.
void nisScriptEnd()
{
    NisHeader* header = nisParseTarget;
    header->eventCount = nisParseEventCount;
    header->events = nisParseEvents;
    // Orders by time, then by script order. Lines timed 5, 2 and 2 come out as the two at 2 in the
    // order written, followed by the one at 5.
    std::stable_sort(header->events, header->events + header->eventCount, [](const NisEvent& a, const NisEvent& b) {
        return a.time < b.time || (a.time == b.time && a.sequence < b.sequence);
    });
    // A script without events leaves a null array and a zero count in the header.
    if (header->eventCount == 0) {
        memRelease(header->events);
        header->events = nullptr;
    }
    nisParseTarget = nullptr;
    nisParseEvents = nullptr;
    nisParseEventCount = 0;
}

void nisScriptRead(NisHeader* header, const char* scriptPath)
{
    nisScriptBegin(header);
    tweakFileLoad("", scriptPath, nisScriptTable);
    nisScriptEnd();
}

namespace {

// The name a record answers to in references.
const char* recordTypeName(const NisHeader* header, const NisObjectRecord& r)
{
    // Removes the centre mark, which would otherwise keep a marked record from matching its case.
    const uint32_t category = r.category & NIS_CAT_MASK;
    switch (category) {
    case NIS_CAT_ASTEROID: return typeAsteroidName(r.type);
    case NIS_CAT_DUST_CLOUD: return typeDustCloudName(r.type);
    case NIS_CAT_GAS_CLOUD: return typeGasCloudName(r.type);
    case NIS_CAT_NEBULA: return typeNebulaName(r.type);
    case NIS_CAT_DERELICT: return typeDerelictName(r.type);
    case NIS_CAT_EFFECT: return r.name;
    // The type indexes the header's own list; a value outside it falls back to the record's name.
    case NIS_CAT_MISC: return r.type >= 0 && r.type < header->miscTypeCount ? header->miscTypes[r.type]->name : r.name;
    // Any other category is treated as a race, so the type is looked up as a ship type.
    default: return typeShipTypeName(r.type);
    }
}

} // namespace

// Finds a record from "race\name_(n)", where the prefix and the instance are optional and either
// slash works. Category, instance and name must all match, the name without regard to case, and
// the first match wins. Returns -1 when nothing matches.
int32_t nisObjectIndexByName(const NisHeader* header, const char* reference)
{
    // The text is cut up in place below, so the caller's reference is copied first.
    char text[TWEAK_LINE_CAPACITY];
    std::snprintf(text, sizeof text, "%s", reference);
    // A reference without a prefix means category 0.
    int32_t category = 0;
    char* name = text;
    if (char* slash = std::strpbrk(text, "\\/"); slash != nullptr) {
        *slash = '\0';
        category = typeObjRaceFromName(text);
        // Follows the exchange made by "swapRaces", so a script keeps its original prefixes:
        // prefix 0 now looks for records of category 1.
        if ((header->flags & NIS_RACES_SWAPPED) != 0 && (category == 0 || category == 1)) {
            category = 1 - category;
        }
        name = slash + 1;
    }
    int32_t instance = 0;
    // "Fighter_(2)" becomes the name "Fighter" and instance 2. Without a suffix, or with one that
    // is not a number, the instance is 0.
    if (char* open = std::strchr(name, '('); open != nullptr) {
        if (std::sscanf(open, "(%d)", &instance) != 1) {
            instance = 0;
        }
        // The suffix goes with the separator before it.
        *(open > name ? open - 1 : open) = '\0';
    }
    // A missile answers to "Missile" under its race's prefix (any race
    // without one): its record keeps the race as its type value.
    if (strcasecmp(name, "Missile") == 0) {
        for (int32_t i = 0; i < header->objectCount; ++i) {
            const NisObjectRecord& r = header->objects[i];
            if ((r.category & NIS_CAT_MASK) == NIS_CAT_MISSILE && r.instance == instance &&
                (name == text || r.type == category)) {
                return i;
            }
        }
        // The word is reserved for missile records, so the search does not go on to the other
        // types.
        return -1;
    }
    for (int32_t i = 0; i < header->objectCount; ++i) {
        const NisObjectRecord& r = header->objects[i];
        const char* typeName = recordTypeName(header, r);
        // The type name may be null, so that is tested before the comparison.
        if (r.instance == instance && int32_t(r.category & NIS_CAT_MASK) == category && typeName != nullptr &&
            strcasecmp(typeName, name) == 0) {
            return i;
        }
    }
    return -1;
}
