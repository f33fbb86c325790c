// Loading screen: the chat and alliance packets of every chat in the game,
// and the loading screen's own ten chat lines.
//
// Texts are 8-bit (Windows-1252) in the game and UTF-16 on the wire; each
// byte is its own code unit, and a code unit above 255 arrives as '?'.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/calllog.h"
#include "ingame/chat.h"
#include "net/alliance.h"
#include "net/netcmd.h"
#include "render/glfont.h"
#include "render/teamcolor.h"
#include "ui/hr.h"
#include "ui/hrlocal.h"

namespace {

// Packs chat and alliance packets for sending, routes received ones, and keeps the loading
// screen's short list of lines. hrChatReceive narrows a text and hands it to that list or to the
// in-game chat, depending on hrLoadingScreenActive. Network and local lines both end in
// hrChatLineStore, which raises a flag that hrChatDirtyTake reads and clears. The list is shared
// between threads under hrChatLock, while the flag is atomic and can be polled without the lock.
// Sending builds a packet on the stack and adds no line to the list.
constexpr uint32_t HR_CHAT_COLOUR = 0xff00c800u;
constexpr size_t HR_CHAT_NAME_BYTES = 18;

struct HrChatLine {
    int32_t player;
    char text[HR_CHAT_TEXT_BYTES]; // empty: a free line
};
// Per load (emptied by hrBegin); written by the network thread too, so
// read and written under hrChatLock.
HrChatLine hrChatLines[HR_CHAT_LINES];
std::mutex hrChatLock;
std::atomic<int32_t> hrChatDirty{0};

// Used lines stay packed at the front, oldest first, so the first free slot follows the newest
// line. An empty text leaves its slot free, and the next line takes it.
void hrChatLineStore(int32_t player, const char* text)
{
    std::lock_guard<std::mutex> lock(hrChatLock);
    int32_t line = 0;
    while (line < HR_CHAT_LINES && hrChatLines[line].text[0] != '\0') {
        ++line;
    }
    if (line == HR_CHAT_LINES) {
        // A full list drops its oldest line. The two ranges overlap, which memcpy would not allow.
        std::memmove(&hrChatLines[0], &hrChatLines[1], sizeof(HrChatLine) * (HR_CHAT_LINES - 1));
        line = HR_CHAT_LINES - 1;
    }
    hrChatLines[line].player = player;
    std::snprintf(hrChatLines[line].text, sizeof hrChatLines[line].text, "%s", text);
    // Raised only once the line is in place, so whoever takes the flag and then locks finds the
    // new line.
    hrChatDirty.store(1);
}

// The 8-bit text of a kind-1 packet's UTF-16 text, at most 255 characters.
void hrChatTextNarrow(const uint8_t* packet, uint32_t size, char* out)
{
    int32_t n = 0;
    // Testing at + 1 keeps both bytes of a unit inside the packet; an odd last byte is ignored.
    for (uint32_t at = HR_CHAT_TEXT_OFFSET; at + 1 < size && n < HR_CHAT_CHARS_MAX; at += 2) {
        const uint16_t unit = netcmdRead16(packet + at);
        if (unit == 0) {
            break;
        }
        out[n++] = unit <= 0xFF ? char(unit) : '?';
    }
    out[n] = '\0';
}

} // namespace

void hrChatLinesClear()
{
    std::lock_guard<std::mutex> lock(hrChatLock);
    for (HrChatLine& line : hrChatLines) {
        line.player = 0;
        line.text[0] = '\0';
    }
    // Cleared inside the lock, so a line stored at the same time is either wiped along with its
    // flag or kept along with it.
    hrChatDirty.store(0);
}

void hrChatLocalAdd(int32_t player, const char* text)
{
    hrChatLineStore(player, text);
}

void hrChatLineAdd(const uint8_t* packet, uint32_t size)
{
    // The player number later indexes teamColorSchemes, so one out of range drops the packet; the
    // unsigned compare covers negative values too.
    if (packet == nullptr || size < NETCMD_CHAT_MIN_SIZE || netcmdRead32(packet + 4) >= uint32_t(HR_PLAYERS)) {
        return;
    }
    char text[HR_CHAT_CHARS_MAX + 1];
    const uint32_t n = size - HR_CHAT_TEXT_OFFSET < uint32_t(HR_CHAT_CHARS_MAX) ? size - HR_CHAT_TEXT_OFFSET
                                                                                : uint32_t(HR_CHAT_CHARS_MAX);
    std::memcpy(text, packet + HR_CHAT_TEXT_OFFSET, n);
    text[n] = '\0';
    hrChatLineStore(int32_t(netcmdRead32(packet + 4)), text);
}

bool hrChatDirtyTake()
{
    // Reading and clearing are one step, so a line stored in between cannot lose its flag.
    return hrChatDirty.exchange(0) != 0;
}

int32_t hrChatLinePlayer(int32_t line)
{
    // Player 0 is also a real player, so only an empty text tells that a line is free.
    if (line < 0 || line >= HR_CHAT_LINES) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(hrChatLock);
    return hrChatLines[line].player;
}

void hrChatLineText(int32_t line, char* out, size_t capacity)
{
    if (capacity == 0) {
        return;
    }
    out[0] = '\0';
    if (line < 0 || line >= HR_CHAT_LINES) {
        return;
    }
    std::lock_guard<std::mutex> lock(hrChatLock);
    std::snprintf(out, capacity, "%s", hrChatLines[line].text);
}

void hrChatLinesDraw(int32_t x, int32_t y, int32_t lineHeight)
{
    // Drawing works on a copy, so the network thread is not held up during the text output.
    HrChatLine lines[HR_CHAT_LINES];
    {
        std::lock_guard<std::mutex> lock(hrChatLock);
        std::memcpy(lines, hrChatLines, sizeof lines);
    }
    for (const HrChatLine& line : lines) {
        if (line.text[0] == '\0') {
            continue;
        }
        char name[HR_CHAT_NAME_BYTES];
        hrPlayerNameGet(line.player, name, sizeof name);
        char head[HR_CHAT_NAME_BYTES + 3];
        std::snprintf(head, sizeof head, "%s >", name);
        glfontPrint(x, y, teamColorSchemes[line.player].textureColors.base, head);
        glfontPrint(x + glfontWidth(head) + 10, y, HR_CHAT_COLOUR, line.text);
        y += lineHeight;
    }
}

int32_t hrChatSend(uint16_t recipients, const char* text, uint16_t sender)
{
    const size_t length = std::strlen(text);
    if (length > size_t(HR_CHAT_CHARS_MAX)) {
        return -1;
    }
    uint8_t packet[NETCMD_CHAT_MAX_SIZE] = {};
    const uint32_t size = uint32_t(NETCMD_CHAT_MIN_SIZE + 2 * length);
    netcmdWrite16(packet, NETCMD_PKT_CHAT);
    netcmdWrite32(packet + 4, sender);
    netcmdWrite16(packet + 26, NETCMD_CHAT_KIND_TEXT);
    netcmdWrite16(packet + 28, recipients);
    for (size_t i = 0; i < length; ++i) {
        // The cast stops sign extension: byte 0xE9 goes out as 0x00E9, not 0xFFE9.
        netcmdWrite16(packet + HR_CHAT_TEXT_OFFSET + 2 * i, uint8_t(text[i]));
    }
    return netcmdSendChatPacket(packet, size);
}

void hrAllianceSend(uint16_t recipients, uint16_t sender, uint16_t kind, uint8_t code)
{
    uint8_t packet[HR_ALLIANCE_PACKET_SIZE] = {};
    netcmdWrite16(packet, NETCMD_PKT_CHAT);
    netcmdWrite32(packet + 4, sender);
    netcmdWrite16(packet + 26, kind);
    netcmdWrite16(packet + 28, recipients);
    // The code is one byte at the place where a chat packet's text begins; the kind at offset 26
    // tells the receiver which it is.
    packet[HR_CHAT_TEXT_OFFSET] = code;
    netcmdSendChatPacket(packet, sizeof packet);
}

void hrChatReceive(const uint8_t* packet, uint32_t size)
{
    if (packet == nullptr || size < NETCMD_CHAT_MIN_SIZE || size > NETCMD_CHAT_MAX_SIZE) {
        return;
    }
    switch (netcmdRead16(packet + 26)) {
    case NETCMD_CHAT_KIND_TEXT: {
        // The packet with its text made 8-bit in place, as every chat takes it.
        uint8_t copy[NETCMD_CHAT_MAX_SIZE];
        std::memcpy(copy, packet, size);
        char text[HR_CHAT_CHARS_MAX + 1];
        hrChatTextNarrow(packet, size, text);
        // Narrowing halves the text, so the rest must be cleared: "Hi" took four bytes and now
        // takes two. The packet's size stays as it was.
        std::memset(copy + HR_CHAT_TEXT_OFFSET, 0, size - HR_CHAT_TEXT_OFFSET);
        std::memcpy(copy + HR_CHAT_TEXT_OFFSET, text, std::strlen(text));
        if (hrLoadingScreenActive) {
            hrChatLineAdd(copy, size);
        } else {
            chatLineReceive(copy, size);
        }
        break;
    }
    case NETCMD_CHAT_KIND_ALLIANCE:
        if (size >= HR_ALLIANCE_PACKET_SIZE) {
            allianceRequestReceived(packet, size);
        }
        break;
    default: break;
    }
}
