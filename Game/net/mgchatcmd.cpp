// The chat commands ("!" and a word, names by language), whisper targets by
// name prefix, and the entry line's completion of both.
#include "core/lang.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "universe/univstats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace {

// A localised text formatted with a name; a text that is not such a format
// is followed by the name.
void replyWithName(char* reply, size_t capacity, int32_t key, const char* name)
{
    const char* format = langStrings[key];
    // The text comes from the language table, so its conversions are checked at run time before it
    // serves as a format. One asking for other arguments than a single string would make snprintf
    // read arguments that were not passed. In the other branch "Banned" with the name "Ann" gives
    // "Banned Ann".
    if (univStatsFormatFits(format, "s")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(reply, capacity, format, name);
#pragma GCC diagnostic pop
    } else {
        std::snprintf(reply, capacity, "%s %s", format, name);
    }
}

void commandIgnore(const char* name, char* reply, size_t capacity)
{
    // The toggle runs while the reply's text is being chosen, so it happens once per command and
    // the reply tells the state after it.
    replyWithName(reply, capacity, mgIgnoreToggle(name) ? strCommandIgnoreOn : strCommandIgnoreOff, name);
}

void commandBan(const char* name, char* reply, size_t capacity)
{
    replyWithName(reply, capacity, mgBanToggle(name) ? strCommandBanOn : strCommandBanOff, name);
}

// Every row whose name matches is kicked, not just the first, and the comparison respects case,
// unlike the prefix search. The reply stays empty unless a kick returns non-zero.
void commandKick(const char* name, char* reply, size_t capacity)
{
    reply[0] = '\0';
    // The table's game flag admits this command without a look at the captain, so the handler
    // checks for itself.
    if (!netIsCaptainBeforeStart) {
        return;
    }
    std::lock_guard lock(netglueDescriptionMutex);
    // From the last row: a kick moves the rows after it up.
    for (int32_t row = int32_t(gameDescription.numPlayers) - 1; row >= 0; --row) {
        // The row is tested before the array is indexed, so a player count above NETGLUE_MAX_ROWS
        // reads nothing past the rows.
        if (row >= NETGLUE_MAX_ROWS ||
            std::strncmp(gameDescription.playerRows[row].name, name, NETGLUE_NAME_BYTES - 1) != 0) {
            continue;
        }
        if (netglueKickPlayer(row) != 0) {
            replyWithName(reply, capacity, strCommandKickCaptain, name);
        }
    }
}

void commandLimit(const char* argument, char* reply, size_t capacity)
{
    char* end = nullptr;
    const long value = std::strtol(argument, &end, 10);
    // A text without leading digits leaves end at argument. So "5" sets the limit to 5, while "8",
    // "abc" or an empty argument turn it off and say so.
    if (end != argument && value >= 2 && value <= 7) {
        netglueChatLimit = int32_t(value);
        mgTextCopy(reply, capacity, mgFormatted(strCommandLimit, int32_t(value)).text);
    } else {
        netglueChatLimit = 0;
        mgTextCopy(reply, capacity, langStrings[strCommandLimitOff]);
    }
}

// After the name and handler come takesName, captain, room and game. The order of the rows is the
// same for each language, and the null handler is what stops the loops over a table.
#define CHAT_COMMAND_ROWS(ignore, kick, ban, limit)                                                              \
    {                                                                                                          \
        {ignore, commandIgnore, true, false, true, false}, {kick, commandKick, true, true, false, true},       \
            {ban, commandBan, true, true, false, true}, {limit, commandLimit, false, true, false, true},        \
        {                                                                                                      \
            nullptr, nullptr, false, false, false, false                                                       \
        }                                                                                                      \
    }

// English, French, German, Spanish (Windows-1252 bytes) and Italian.
const ChatCommand chatCommandTables[5][5] = {
    CHAT_COMMAND_ROWS("Ignore", "Kick", "Ban", "Limit"),
    CHAT_COMMAND_ROWS("Ignorer", "Exclure", "Bannir", "Limiter"),
    CHAT_COMMAND_ROWS("Ignorieren", "Entfernen", "Verbannen", "Begrenzen"),
    CHAT_COMMAND_ROWS("Ignorar", "Acabar", "Prohibici\xF3n", "L\xEDmite"),
    CHAT_COMMAND_ROWS("Ignora", "Elimina", "Bando", "Limite"),
};

bool commandAllowed(const ChatCommand& command, ChatPlace place)
{
    // The captain flag widens what the place allows: before the start a captain can also run kick,
    // ban and limit from the room, where their room flag is false.
    return (netIsCaptainBeforeStart && command.captain) || (place == CHAT_IN_ROOM ? command.room : command.game);
}

std::string withoutAmpersands(const char* text)
{
    std::string out;
    for (; *text != '\0'; ++text) {
        if (*text != '&') {
            out += *text;
        }
    }
    return out;
}

} // namespace

const ChatCommand* chatCommands = chatCommandTables[0];

void chatCommandsSelect(int32_t language)
{
    // A language outside 0 to 4 gets the first table, so chatCommands never points past the
    // tables.
    chatCommands = chatCommandTables[language >= 0 && language < 5 ? language : 0];
}

// The order of the result matters: callers use an index into it to find the same user or name
// again.
std::vector<std::string> chatCandidates(ChatPlace place)
{
    std::vector<std::string> names;
    if (place == CHAT_IN_ROOM) {
        for (const ListNode* node = mgRoomUsers.head; node != nullptr; node = node->next) {
            names.emplace_back(static_cast<const LobbyUser*>(node->object)->name);
        }
        return names;
    }
    std::lock_guard lock(netglueDescriptionMutex);
    for (int32_t row = 0; row < int32_t(gameDescription.numPlayers) && row < NETGLUE_MAX_ROWS; ++row) {
        const char* name = gameDescription.playerRows[row].name;
        // The length is bounded because a name may fill its whole array without a terminator.
        names.emplace_back(name, strnlen(name, NETGLUE_NAME_BYTES));
    }
    return names;
}

// Tries ever longer prefixes and returns at the first length that exactly one name matches; what
// follows that prefix is not compared. With "Ann" and "Anton", "/Ant hi" matches both at lengths 1
// and 2 and only "Anton" at 3, so the result is 1. Two identical names never become unique and
// give -1.
int32_t chatUserByPrefix(const char* text, const std::vector<std::string>& names)
{
    const std::string typed = withoutAmpersands(text);
    if (typed.empty() || typed[0] != '/') {
        return -1;
    }
    std::vector<std::string> plain;
    for (const std::string& name : names) {
        // One entry per name in the same order, so an index into plain is also an index into
        // names.
        plain.push_back(withoutAmpersands(name.c_str()));
    }
    for (size_t taken = 1; taken < typed.size(); ++taken) {
        int32_t found = -1;
        int32_t matches = 0;
        for (size_t i = 0; i < plain.size(); ++i) {
            if (plain[i].size() >= taken && strncasecmp(plain[i].c_str(), typed.c_str() + 1, taken) == 0) {
                found = int32_t(i);
                ++matches;
            }
        }
        if (matches == 1) {
            return found;
        }
    }
    return -1;
}

const ChatCommand* chatCommandFind(const char* text, ChatPlace place)
{
    if (text[0] != '!') {
        return nullptr;
    }
    const char* word = text + 1;
    const size_t length = std::strcspn(word, " ");
    // The word has to be followed by a blank: "!Limit 5" is looked up, while "!Limit" alone is no
    // command here.
    if (word[length] != ' ') {
        return nullptr;
    }
    for (const ChatCommand* command = chatCommands; command->handler != nullptr; ++command) {
        if (std::strlen(command->name) == length && strncasecmp(command->name, word, length) == 0 &&
            commandAllowed(*command, place)) {
            return command;
        }
    }
    return nullptr;
}

void chatCommandRun(const ChatCommand* command, const char* text, char* reply, size_t capacity)
{
    const char* argument = text + 1 + std::strcspn(text + 1, " ");
    // Handlers get the argument without leading blanks, so "!Limit   5" passes "5". It points into
    // text, which has to outlive the call.
    while (*argument == ' ') {
        ++argument;
    }
    reply[0] = '\0';
    command->handler(argument, reply, capacity);
}

bool chatCommandComplete(char* entry, size_t capacity, ChatPlace place)
{
    char completed[CHAT_LINE_TEXT_BYTES * 2];
    const std::vector<std::string> names = chatCandidates(place);
    const int32_t user = chatUserByPrefix(entry, names);
    if (user >= 0) {
        std::snprintf(completed, sizeof completed, "/%s ", names[size_t(user)].c_str());
    } else if (entry[0] == '!') {
        const char* word = entry + 1;
        const size_t length = std::strcspn(word, " ");
        const ChatCommand* only = nullptr;
        int32_t matches = 0;
        for (const ChatCommand* command = chatCommands; command->handler != nullptr; ++command) {
            // An empty word would be a prefix of every command, hence the length test. Commands
            // not allowed here do not count, so they cannot make a prefix ambiguous.
            if (length != 0 && strncasecmp(command->name, word, length) == 0 && commandAllowed(*command, place)) {
                only = command;
                ++matches;
            }
        }
        if (matches != 1) {
            return false;
        }
        std::snprintf(completed, sizeof completed, "!%s ", only->name);
        const char* argument = word + length;
        while (*argument == ' ') {
            ++argument;
        }
        if (only->takesName && *argument != '\0') {
            const std::vector<std::string> users = chatCandidates(CHAT_IN_ROOM);
            const int32_t target = chatUserByPrefix(("/" + std::string(argument)).c_str(), users);
            if (target >= 0) {
                std::snprintf(completed, sizeof completed, "!%s %s", only->name, users[size_t(target)].c_str());
            }
        }
    } else {
        return false;
    }
    // The entry changes only if it grows, so text typed after a finished name survives: for "/Ann
    // hi" the completion "/Ann " has 5 characters against 7 and is dropped. "!Ig" becomes "!Ignore
    // ", 8 against 3.
    if (std::strlen(completed) <= std::strlen(entry)) {
        return false;
    }
    mgTextCopy(entry, capacity, completed);
    return true;
}
