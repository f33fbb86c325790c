// The mission library's bookkeeping: named variables and timers under the
// runtime's scoped names, messages between script teams, the random range,
// the saved mission word, the single-team focus and on-screen messages.
// Names are the script's own, before scoping (see qivScopedName).
#pragma once
#include <cstddef>
#include <cstdint>

struct AITeam;

void qivVarDefine(const char* name);
// Creates the variable when missing, then sets it.
void qivVarDefineWith(const char* name, int32_t value);
// Sets, raises or lowers an existing variable; a missing one is ignored.
void qivVarWrite(const char* name, int32_t value);
void qivVarIncrement(const char* name);
void qivVarDecrement(const char* name);
int32_t qivVarRead(const char* name); // 0 for a missing variable
void qivVarRemove(const char* name);

void qivTimerAdd(const char* name);
void qivTimerSetSeconds(const char* name, int32_t seconds);
void qivTimerRun(const char* name);
void qivTimerRestart(const char* name);
void qivTimerAddAndRun(const char* name, int32_t seconds);
int32_t qivTimerSecondsLeft(const char* name);
int32_t qivTimerDone(const char* name);
int32_t qivTimerDoneRemove(const char* name);
void qivTimerRemove(const char* name);

// 1 when the current team had the message; its sender becomes "MsgSender".
int32_t qivTeamGotMessage(const char* message);
void qivMessageToTeam(AITeam* team, const char* message);
// To every team of the computer player, the current team included.
void qivMessageToAll(const char* message);

// The end of the mission: in the tutorial only its finished flag; in the
// campaign "MISSION COMPLETED" on screen, the speech queues emptied, the
// campaign ended and the movie after the mission played.
void qivMissionComplete();
// The local player has lost the mission.
void qivMissionFailed();
// The world's sounds fade out over 3 s and the screen fades to black.
void qivFadeOut();
void qivShowMessage(const char* text);
// low + (next number of the computer players' stream mod (high - low + 1)),
// the bounds swapped when high < low.
int32_t qivRandomRange(int32_t low, int32_t high);
void qivMissionWordSet(int32_t value);
int32_t qivMissionWordGet();
// Only the current team's machine runs, and every timer outside its scope
// pauses; qivFocusAllTeams ends that.
void qivFocusTeamOnly();
void qivFocusAllTeams();

// The text with the number in place of its first "%d"; every other "%" is
// kept as it stands.  The result is cut to the buffer.
char* qivTextWithNumber(char* out, size_t capacity, const char* text, int32_t number);
// Formats "QIV: " and the text with the number (texts of more than 200
// characters or without "%d" are ignored) and shows nothing.
void qivDebugPrintInt(const char* text, int32_t number);
