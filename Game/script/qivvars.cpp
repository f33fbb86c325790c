// The mission library's bookkeeping: variables, timers, messages, focus.
#include "script/qivvars.h"

#include <cstdio>
#include <cstring>

#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/rng.h"
#include "net/netcmd.h"
#include "render/animatic.h"
#include "script/nis.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "script/timer.h"
#include "script/tut.h"

namespace {

// Gives mission scripts their variables, timers, team messages, random numbers, mission endings
// and debug text. Names of variables and timers go through QivScoped before they reach the shared
// tables, while message texts are passed on unscoped. The functions lean on state set up before
// the call: qivCurrentTeam is the sender and receiver of messages, qivScopeName the prefix of the
// focus, and aiCurrentPlayer the owner of the teams.
constexpr const char* QIV_MISSION_COMPLETED = "MISSION COMPLETED";
constexpr float QIV_FADE_SECONDS = 3.0f;
// Fade levels per second: from clear to black in a third of a second.
constexpr float QIV_FADE_RATE = 3.0f;

// The scoped form of a script's name, in a buffer of the call's own.
struct QivScoped {
    // The text lives inside the object, and a temporary lasts until the end of the full
    // expression. That covers a call such as timerAdd(QivScoped(name).text), but the pointer must
    // not be kept beyond it.
    char text[QIV_SCOPED_BYTES];
    explicit QivScoped(const char* name) { qivScopedName(text, name); }
};

} // namespace

void qivVarDefine(const char* name)
{
    aivarNew(QivScoped(name).text);
}

void qivVarDefineWith(const char* name, int32_t value)
{
    const QivScoped scoped(name);
    aivarNew(scoped.text);
    // The variable is looked up again by its scoped name, so the value is written to whatever the
    // table now holds under it.
    aivarWrite(aivarLookup(scoped.text), value);
}

void qivVarWrite(const char* name, int32_t value)
{
    AIVar* variable = aivarLookup(QivScoped(name).text);
    if (variable != nullptr) {
        aivarWrite(variable, value);
    }
}

void qivVarIncrement(const char* name)
{
    AIVar* variable = aivarLookup(QivScoped(name).text);
    if (variable != nullptr) {
        aivarWrite(variable, aivarRead(variable) + 1);
    }
}

void qivVarDecrement(const char* name)
{
    AIVar* variable = aivarLookup(QivScoped(name).text);
    if (variable != nullptr) {
        aivarWrite(variable, aivarRead(variable) - 1);
    }
}

int32_t qivVarRead(const char* name)
{
    // A missing variable is not tested for here: the null goes to aivarRead, which yields the 0
    // promised to scripts.
    return aivarRead(aivarLookup(QivScoped(name).text));
}

void qivVarRemove(const char* name)
{
    aivarDelete(aivarLookup(QivScoped(name).text));
}

void qivTimerAdd(const char* name)
{
    timerAdd(QivScoped(name).text);
}

void qivTimerSetSeconds(const char* name, int32_t seconds)
{
    timerSetSeconds(QivScoped(name).text, seconds);
}

void qivTimerRun(const char* name)
{
    timerRun(QivScoped(name).text);
}

void qivTimerRestart(const char* name)
{
    // Restarting is the same call as qivTimerRun.
    timerRun(QivScoped(name).text);
}

void qivTimerAddAndRun(const char* name, int32_t seconds)
{
    timerAddAndRun(QivScoped(name).text, seconds);
}

int32_t qivTimerSecondsLeft(const char* name)
{
    return timerSecondsLeft(QivScoped(name).text);
}

int32_t qivTimerDone(const char* name)
{
    return timerIsDone(QivScoped(name).text);
}

int32_t qivTimerDoneRemove(const char* name)
{
    return timerIsDoneRemove(QivScoped(name).text);
}

void qivTimerRemove(const char* name)
{
    timerRemove(QivScoped(name).text);
}

int32_t qivTeamGotMessage(const char* message)
{
    return qivCurrentTeam != nullptr ? aitTakeMessage(qivCurrentTeam, message) : 0;
}

void qivMessageToTeam(AITeam* team, const char* message)
{
    if (team != nullptr) {
        aitPostMessage(qivCurrentTeam, team, message);
    }
}

void qivMessageToAll(const char* message)
{
    // The player is tested in the loop condition, so without a current computer player no message
    // is sent.
    for (int32_t i = 0; aiCurrentPlayer != nullptr && i < aiCurrentPlayer->numTeams; ++i) {
        aitPostMessage(qivCurrentTeam, aiCurrentPlayer->teams[i], message);
    }
}

void qivMissionComplete()
{
    if (tutorialGame != 0) {
        // The tutorial stops here, before the message, the campaign's end and the movie.
        tutFinished = 1;
        return;
    }
    netcmdShowMessage(QIV_MISSION_COMPLETED);
    speechQueuesReset();
    spCampaignEnd();
    // The mission number is read after spCampaignEnd, so that function must leave it intact or
    // another movie would be chosen.
    animaticPlay(singlePlayerMission, 0);
}

void qivMissionFailed()
{
    spMissionFailed();
}

void qivFadeOut()
{
    // Sound and picture run at different speeds: the world's sounds take 3 s, but the screen is
    // black after 1/3 s.
    soundEventSilenceWorld(QIV_FADE_SECONDS);
    nisFadeTarget = 1.0f;
    nisFadeRate = QIV_FADE_RATE;
    nisTaskContinueRequest();
}

void qivShowMessage(const char* text)
{
    netcmdShowMessage(text);
}

int32_t qivRandomRange(int32_t low, int32_t high)
{
    if (high < low) {
        const int32_t swap = low;
        low = high;
        high = swap;
    }
    // Unsigned arithmetic keeps wide ranges from overflowing. For low -2 and high 3 the span is 6;
    // a draw of 10 leaves 4, and -2 + 4 gives 2.
    const uint32_t span = uint32_t(high) - uint32_t(low) + 1u;
    // One number is taken from the stream on every call, even when low equals high, so adding or
    // removing a call shifts the later draws.
    const uint32_t draw = rngNext(RNG_COMPUTER_PLAYER_STREAM);
    // A span of 2^32 (the whole range) wraps to 0: every number is in it.
    return int32_t(uint32_t(low) + (span == 0u ? draw : draw % span));
}

void qivMissionWordSet(int32_t value)
{
    qivMissionWord = value;
}

int32_t qivMissionWordGet()
{
    return qivMissionWord;
}

void qivFocusTeamOnly()
{
    qivFocusTeam = qivCurrentTeam;
    // The extra byte makes room for the dot. The dot ends the scope's name, so a prefix "Alpha."
    // does not cover the timers of a scope "Alpha2".
    char prefix[QIV_NAME_BYTES + 1];
    std::snprintf(prefix, sizeof prefix, "%s.", qivScopeName);
    timerPauseOthers(prefix);
}

void qivFocusAllTeams()
{
    qivFocusTeam = nullptr;
    timerResumeAll();
}

char* qivTextWithNumber(char* out, size_t capacity, const char* text, int32_t number)
{
    const char* mark = std::strstr(text, "%d");
    if (mark == nullptr) {
        std::snprintf(out, capacity, "%s", text);
    } else {
        // The script's text is only ever an argument, never the format, so a stray "%" in it is
        // harmless. "Wave %d: 50%" with 3 becomes "Wave 3: 50%": the part before the mark, the
        // number, then the rest from two characters on.
        std::snprintf(out, capacity, "%.*s%d%s", int(mark - text), text, int(number), mark + 2);
    }
    return out;
}

void qivDebugPrintInt(const char* text, int32_t number)
{
    // The null test must come first, as strlen and strstr read the text. The limit of 200 leaves
    // room in both 256-byte buffers for the 5 characters of "QIV: " and a number of up to 11.
    if (text == nullptr || std::strlen(text) > 200 || std::strstr(text, "%d") == nullptr) {
        return;
    }
    char prefixed[256];
    char line[256];
    std::snprintf(prefixed, sizeof prefixed, "QIV: %s", text);
    qivTextWithNumber(line, sizeof line, prefixed, number);
}
