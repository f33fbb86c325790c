// In-game chat: the game's lifetime of the chat, the lines received from
// other threads, the history with its wrapping, and paging through it.
#include "ingame/chat.h"

#include <cstdio>
#include <cstring>

#include "audio/soundevent.h"
#include "core/debug.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/task.h"
#include "ingame/chatlocal.h"
#include "ingame/mr.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/teamcolor.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/region.h"

// Lines from the network and local notices are first copied into a fixed pending table under
// chatMutex, and chatPendingFlush later turns them into allocated history entries. chatInit must
// run before a flush can keep anything, because it creates the history with its start and end
// markers. chatExit empties the history and the pending table after each game, but the screen file
// and the display region stay for the next one until chatShutdown releases them.
uint32_t gcGameNormalChatColor = 0xFFC8C8C8u;
uint32_t gcGamePrivateChatColor = 0xFF0000FFu;
uint32_t gcGameWhisperedColor = 0xFF00FF00u;
float GC_SCROLL_TIME = 2.5f;
int32_t maxlines = 3;

// chatMutex guards this table and the three counters after it; they are read and reset together.
ChatLine chatPending[CHAT_PENDING_MAX] = {};
int32_t chatPendingCount = 0;
int32_t chatPendingDropped = 0;
int32_t chatPendingSounds = 0;
std::mutex chatMutex;
LinkedList chatHistory = {};
// A node of chatHistory, or null once chatExit has run. It must not outlive the list's nodes.
ListNode* chatView = nullptr;
int32_t chatActive = 0;
int32_t chatEntryOpenFlag = 0;
int32_t chatEntryMode = 0;
ChatState chat = {};

namespace {

constexpr char CHAT_SCREEN_FILE[] = "FEMan\\Game_Chat.fib";
constexpr char CHAT_SAY_SCREEN[] = "Say_Chatting_Screen";
constexpr char CHAT_FONT[] = "default.kff";

// Per program: the screens, loaded at the first game, and the display's atom.
FibFile* chatScreenFile = nullptr;
// The display region keeps this atom's address, so it has to live as long as the region does.
FibAtom chatDisplayAtom = {};

const FeCallbackRow chatCallbacks[] = {
    {InGameChatEntry, "InGameChatEntry"},
    {nullptr, nullptr},
};
const FeDrawCallbackRow chatDrawCallbacks[] = {
    {ChatTextDraw, "ChatTextDraw"},
    {nullptr, nullptr},
};

// Markers are ordinary history entries with empty text, told apart by their kind.
ChatLine* chatMarkerNew(int32_t kind)
{
    return chatLineNew("", "", 0, kind, 0);
}

// Copies a text into a fixed field, cut and terminated.
template <size_t N>
void chatFieldCopy(char (&field)[N], const char* text)
{
    std::snprintf(field, N, "%s", text != nullptr ? text : "");
}

// Appends a line to the pending table; a full table drops the newest lines.
// The caller holds the lock.
bool chatPendingAppend(const char* text, const char* name, int32_t player, int32_t kind, uint32_t colour)
{
    // The lines already waiting keep their place and order; the new one is only counted, and the
    // next flush reports the number.
    if (chatPendingCount >= CHAT_PENDING_MAX) {
        ++chatPendingDropped;
        return false;
    }
    ChatLine& line = chatPending[chatPendingCount++];
    chatFieldCopy(line.text, text);
    chatFieldCopy(line.senderName, name);
    line.senderPlayer = player;
    line.kind = kind;
    line.colour = colour;
    line.indent = 0;
    return true;
}

// The display's rectangle: that of the say screen's base atom.
bool chatDisplayPlace()
{
    // The lookup needs the screen file loaded, which chatInit does first. Without the screen the
    // game runs with no chat display.
    const FibScreen* screen = feScreenLookup(CHAT_SAY_SCREEN);
    if (screen == nullptr) {
        debugWarningPrintf(__FILE__, __LINE__, "chatInit: no screen \"%s\"", CHAT_SAY_SCREEN);
        return false;
    }
    const FibAtom& base = screen->atoms[0];
    chatDisplayAtom.name = "ChatTextDraw";
    chatDisplayAtom.type = FA_USER_REGION;
    chatDisplayAtom.drawCallback = ChatTextDraw;
    chatDisplayAtom.x = base.x;
    chatDisplayAtom.y = base.y;
    chatDisplayAtom.width = base.width;
    chatDisplayAtom.height = base.height;
    chat.width = base.width;
    return true;
}

} // namespace

ChatLine* chatLineNew(const char* text, const char* senderName, int32_t senderPlayer, int32_t kind, uint32_t colour)
{
    ChatLine* line = static_cast<ChatLine*>(memAlloc(sizeof(ChatLine), 0));
    // Clearing the whole entry also sets the indent and the list node, which are not filled in
    // below.
    std::memset(line, 0, sizeof *line);
    chatFieldCopy(line->text, text);
    chatFieldCopy(line->senderName, senderName);
    line->senderPlayer = senderPlayer;
    line->kind = kind;
    line->colour = colour;
    return line;
}

void chatPlayerName(int32_t player, char* out, size_t capacity)
{
    if (capacity == 0) {
        return;
    }
    out[0] = '\0';
    if (player < 0 || player >= MAIN_PLAYER_NAMES) {
        return;
    }
    // A name can fill its whole table field with no terminator, so the copy has one byte more and
    // is terminated here.
    char name[MAIN_PLAYER_NAME_BYTES + 1];
    std::memcpy(name, playerNameTable[player], MAIN_PLAYER_NAME_BYTES);
    name[MAIN_PLAYER_NAME_BYTES] = '\0';
    chatAmpersandsStrip(out, capacity, name);
}

// There may be no display, as on a node without the front end, so the call then does nothing.
void chatDisplayDirty()
{
    if (chat.display != nullptr) {
        chat.display->status |= RS_DIRTY;
    }
}

void chatInit()
{
    chat.font = fontRegAcquire(CHAT_FONT);
    listSetEmpty(&chatHistory);
    ChatLine* start = chatMarkerNew(CHAT_START_MARKER);
    ChatLine* end = chatMarkerNew(CHAT_END_MARKER);
    listAppend(&chatHistory, &start->node, start);
    listAppend(&chatHistory, &end->node, end);
    chatView = &end->node;
    chat.scrolledBack = 0;
    chatEntryOpenFlag = 0;
    chat.entry = nullptr;
    chat.entryScreen = nullptr;
    // A game without the front end (a headless node) keeps the history only.
    if (feStarted && chatScreenFile == nullptr) {
        chatScreenFile = feFibLoad(CHAT_SCREEN_FILE);
        feCallbackTableRegister(chatCallbacks);
        feDrawCallbackTableRegister(chatDrawCallbacks);
    }
    // The region is created once. Later games find it unlinked by chatExit and link it to the game
    // region again, after chatDisplayPlace has refreshed the atom.
    if (feStarted && mrGameRegion != nullptr && chatDisplayPlace()) {
        if (chat.display == nullptr) {
            chat.display = regionChildCreate(mrGameRegion, reinterpret_cast<uintptr_t>(&chatDisplayAtom),
                                             chatDisplayAtom.x, chatDisplayAtom.y, chatDisplayAtom.width,
                                             chatDisplayAtom.height, 0, 0);
            regionDrawFnSet(chat.display, feUserRegionDraw);
            chat.display->atom = &chatDisplayAtom;
            chat.display->borderType = 0;
            chat.display->borderStyle = 0;
        } else {
            regionLinkLast(chat.display, mrGameRegion);
        }
    }
    chatActive = 1;
}

void chatExit()
{
    // The entry and the scroll timer go first, and the view is cleared, before the history they
    // work on is freed.
    if (chatEntryOpenFlag) {
        chatEntryClose();
    }
    if (chat.scrollTimer != nullptr) {
        taskTimedCallRemove(chat.scrollTimer);
        chat.scrollTimer = nullptr;
    }
    chatView = nullptr;
    if (chat.display != nullptr && chat.display->parent != nullptr) {
        regionUnlink(chat.display);
    }
    listFreeAllObjects(&chatHistory);
    chatActive = 0;
    // Lines that came after the last flush belong to the game that ended.
    std::lock_guard<std::mutex> lock(chatMutex);
    chatPendingCount = 0;
    chatPendingSounds = 0;
    chatPendingDropped = 0;
}

void chatShutdown()
{
    if (chat.display != nullptr) {
        // Only a region without a parent is deleted here; for a linked one just the pointer is
        // dropped.
        if (chat.display->parent == nullptr) {
            regionDelete(chat.display);
        }
        chat.display = nullptr;
    }
    if (chatScreenFile != nullptr) {
        feFibUnload(chatScreenFile);
        chatScreenFile = nullptr;
    }
}

void chatLineReceive(const uint8_t* packet, uint32_t size)
{
    // The size is checked before any field is read. The minimum must not be smaller than the text
    // offset, or the unsigned subtraction below would wrap around.
    if (packet == nullptr || size < NETCMD_CHAT_MIN_SIZE || size > NETCMD_CHAT_MAX_SIZE) {
        return;
    }
    const uint32_t sender = netcmdRead32(packet + 4);
    if (sender >= uint32_t(CHAT_PLAYERS)) {
        return;
    }
    char text[CHAT_TEXT_BYTES];
    // The text is cut to leave room for the terminator, which the packet need not contain.
    const uint32_t n = size - NETCMD_CHAT_TEXT_OFFSET < uint32_t(CHAT_TEXT_BYTES - 1)
                           ? size - NETCMD_CHAT_TEXT_OFFSET
                           : uint32_t(CHAT_TEXT_BYTES - 1);
    std::memcpy(text, packet + NETCMD_CHAT_TEXT_OFFSET, n);
    text[n] = '\0';
    char name[CHAT_NAME_BYTES];
    chatPlayerName(int32_t(sender), name, sizeof name);
    const uint16_t recipients = netcmdRead16(packet + 28);
    const uint16_t me = netMyPlayerIndex >= 0 && netMyPlayerIndex < 16 ? uint16_t(1u << netMyPlayerIndex) : 0;
    // The line is private when no player but this one is among the low eight recipient bits. For
    // player 2 the own bit is 0x04: recipients 0x04 leave 0 and give private, while 0x06 leaves
    // 0x02 and gives public.
    const int32_t kind = (recipients & ~me & 0xFF) == 0 ? CHAT_PRIVATE : CHAT_PUBLIC;
    std::lock_guard<std::mutex> lock(chatMutex);
    // Only a line that found room earns a sound, and notices never do.
    if (chatPendingAppend(text, name, int32_t(sender), kind, 0)) {
        ++chatPendingSounds;
    }
}

void chatNoticeAdd(const char* text, uint32_t colour)
{
    std::lock_guard<std::mutex> lock(chatMutex);
    chatPendingAppend(text, "", 0, CHAT_NOTICE, colour);
}

void chatPendingFlush()
{
    ChatLine lines[CHAT_PENDING_MAX];
    int32_t count = 0;
    int32_t sounds = 0;
    int32_t dropped = 0;
    {
        // The table is copied and reset under the lock, and the slower work follows without it, so
        // threads delivering lines are not held up by allocation or sound calls.
        std::lock_guard<std::mutex> lock(chatMutex);
        count = chatPendingCount;
        sounds = chatPendingSounds;
        dropped = chatPendingDropped;
        std::memcpy(lines, chatPending, sizeof(ChatLine) * size_t(count));
        chatPendingCount = 0;
        chatPendingSounds = 0;
        chatPendingDropped = 0;
    }
    if (dropped > 0) {
        debugWarningPrintf(__FILE__, __LINE__, "chat: %d lines arrived with the pending table full", dropped);
    }
    // The table is already empty at this point, so lines taken while there is no history are
    // discarded.
    if (count == 0 || chatHistory.head == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const ChatLine& line = lines[i];
        // Each entry is a fresh copy because the local array ends with this call.
        chatHistoryAdd(chatLineNew(line.text, line.senderName, line.senderPlayer, line.kind, line.colour));
    }
    // One sound is played per received chat line: three chat lines and one notice add four entries
    // but play three sounds.
    for (int32_t i = 0; i < sounds; ++i) {
        soundEventPlaySound(nullptr, CHAT_SOUND_LINE_RECEIVED, nullptr);
    }
    chatDisplayDirty();
}
