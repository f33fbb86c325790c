// In-game chat: the entry screens, what a typed line becomes (a line to
// everybody, to the allies, a whisper, or an amount of resource units given
// to a player) and the completion of a whispered player's name.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/kbd.h"
#include "ingame/chatlocal.h"
#include "ingame/mr.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "ui/fe.h"
#include "ui/hr.h"
#include "ui/region.h"
#include "ui/uicedit.h"
#include "universe/univ.h"

namespace {

constexpr char CHAT_SAY_SCREEN[] = "Say_Chatting_Screen";
constexpr char CHAT_ALLIES_SCREEN[] = "Allies_Chatting_Screen";
constexpr int32_t CHAT_ENTRY_CAPACITY = 256;
constexpr uint32_t CHAT_SHADOW_COLOUR = 0xFF000000u;

// The mode is set before the screen is opened, because InGameChatEntry reads it on creation to
// decide whether the control takes digits only. If a check fails, nothing changes and the entry
// stays as it was.
void chatEntryScreenOpen(int32_t mode, const char* screen)
{
    if (!feStarted || mrGameRegion == nullptr || feScreenLookup(screen) == nullptr) {
        return;
    }
    chatEntryOpenFlag = 1;
    chatEntryMode = mode;
    chat.entryScreen = feScreenOpen(mrGameRegion, screen);
}

int32_t chatLocalResourceUnits()
{
    // With no valid local player the result is 0, so no amount passes the checks in
    // chatTransferEvent.
    if (netMyPlayerIndex < 0 || netMyPlayerIndex >= UNIV_PLAYER_RECORDS) {
        return 0;
    }
    return universe.players[netMyPlayerIndex].resourceUnits;
}

// The resource transfer: typed digits are kept only while the amount is one
// the player has.
void chatTransferEvent(UicEdit* entry)
{
    switch (entry->lastEvent) {
    case UIC_EDIT_EVENT_KEY: {
        const long amount = std::strtol(entry->text, nullptr, 10);
        // With 500 units, "5", "50" and "500" stay, while a further "0" makes 5000 and is taken
        // back. A leading "0" gives an amount below 1 and goes too.
        if (amount > chatLocalResourceUnits() || amount < 1) {
            uicEditBackspace(entry);
        }
        break;
    }
    case UIC_EDIT_EVENT_RETURN: {
        const long amount = std::strtol(entry->text, nullptr, 10);
        // Checked again on Return, since the player's units may have changed after the last key.
        // The upper bound also keeps the amount within int32_t for the cast.
        if (amount >= 1 && amount <= chatLocalResourceUnits()) {
            netcmdResourcesTransfer(0, netMyPlayerIndex, chat.transferTarget, int32_t(amount), 0);
        }
        chatEntryClose();
        break;
    }
    case UIC_EDIT_EVENT_ESCAPE: chatEntryClose(); break;
    default: break;
    }
}

// The text's whispered player's full name, completed while it is typed.
void chatNameComplete(UicEdit* entry)
{
    const int32_t player = chatPlayerPrefixMatch(entry->text);
    if (player < 0) {
        return;
    }
    char name[CHAT_NAME_BYTES];
    chatPlayerName(player, name, sizeof name);
    char completed[CHAT_ENTRY_CAPACITY];
    const int n = std::snprintf(completed, sizeof completed, "/%s ", name);
    // Only a text shorter than the completed name is replaced. "/bo" with the single match "Bob"
    // becomes "/Bob " (5 characters); once a message follows, as in "/Bob h" (6 characters), the
    // text is left alone.
    if (n > int(std::strlen(entry->text))) {
        uicEditTextSet(entry, completed, n);
    }
}

// Return in the say or allies entry: sends the line and shows it.
void chatLineSend(UicEdit* entry)
{
    char name[CHAT_NAME_BYTES];
    chatPlayerName(netMyPlayerIndex, name, sizeof name);
    const uint16_t me = uint16_t(1u << (netMyPlayerIndex & 15));
    const char* text = entry->text;
    int32_t kind = CHAT_PUBLIC;
    if (chatEntryMode == CHAT_ENTRY_ALLIES) {
        const uint16_t allies = netMyPlayerIndex >= 0 && netMyPlayerIndex < UNIV_PLAYER_RECORDS
                                    ? universe.players[netMyPlayerIndex].allies
                                    : 0;
        hrChatSend(allies, text, uint16_t(netMyPlayerIndex));
        kind = CHAT_PRIVATE;
    } else {
        const int32_t player = chatPlayerPrefixMatch(text);
        // A whisper to oneself is neither sent nor shown.
        if (player == netMyPlayerIndex) {
            return;
        }
        if (player < 0) {
            // One bit per player, the own bit left out: player 2 has the bit 0x04 and sends to
            // 0xFB. The sender's own copy is the record added at the end of this function.
            hrChatSend(uint16_t(0xFF & ~me), text, uint16_t(netMyPlayerIndex));
        } else {
            // After "/", the name and the one character that ends it; a text
            // that ends with the name whispers nothing more.
            char whispered[CHAT_NAME_BYTES];
            chatPlayerName(player, whispered, sizeof whispered);
            const size_t skip = 1 + std::strlen(whispered) + 1;
            text = skip < std::strlen(text) ? text + skip : "";
            hrChatSend(uint16_t(1u << player), text, uint16_t(netMyPlayerIndex));
            kind = CHAT_PRIVATE;
        }
        chatDisplayDirty();
    }
    chatHistoryAdd(chatLineNew(text, name, netMyPlayerIndex, kind, 0));
}

} // namespace

void chatEntryOpen(int32_t alliesOnly)
{
    if (alliesOnly != 0) {
        chatEntryScreenOpen(CHAT_ENTRY_ALLIES, CHAT_ALLIES_SCREEN);
    } else {
        chatEntryScreenOpen(CHAT_ENTRY_SAY, CHAT_SAY_SCREEN);
    }
}

void chatTransferEntryOpen(int32_t player)
{
    // The target is kept here until Return, when chatTransferEvent passes it on with the amount.
    chat.transferTarget = player;
    chatEntryScreenOpen(CHAT_ENTRY_TRANSFER, CHAT_ALLIES_SCREEN);
}

int32_t chatEntryIsOpen()
{
    return chatEntryOpenFlag;
}

// The pointers are cleared before the screen is deleted, so that a second close, even one made
// during the deletion, finds no screen to delete again.
void chatEntryClose()
{
    chatEntryOpenFlag = 0;
    chat.entry = nullptr;
    if (chat.entryScreen != nullptr) {
        Region* screen = chat.entryScreen;
        chat.entryScreen = nullptr;
        feScreenDelete(screen, 0);
    }
    chatDisplayDirty();
}

// Called for the control's creation, its deletion and its key events. Creation sets the control up
// and returns before any event is read; later calls go by chatEntryMode, where the transfer has
// its own handling of the keys.
void InGameChatEntry(const char*, FibAtom* atom)
{
    UicEdit* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        chat.entry = entry;
        uicEditFlagsAdd(entry, UIC_EDIT_NO_FRAME | UIC_EDIT_EVERY_KEY |
                                   (chatEntryMode == CHAT_ENTRY_TRANSFER ? UIC_EDIT_DIGITS : 0));
        entry->region.status |= RS_KEY_CAPTURE;
        kbdBufferFlush();
        uicEditFlagsAdd(entry, UIC_EDIT_SHADOW);
        entry->shadowColour = CHAT_SHADOW_COLOUR;
        uicEditCapacitySet(entry, CHAT_ENTRY_CAPACITY);
        return;
    }
    if (chatEntryMode == CHAT_ENTRY_TRANSFER) {
        chatTransferEvent(entry);
        return;
    }
    switch (entry->lastEvent) {
    case UIC_EDIT_EVENT_KEY: chatNameComplete(entry); break;
    case UIC_EDIT_EVENT_ESCAPE: chatEntryClose(); break;
    case UIC_EDIT_EVENT_RETURN:
        // The order matters: the text is read before it is emptied, and both happen before the
        // close deletes the screen the control belongs to.
        chatLineSend(entry);
        uicEditTextSet(entry, "", 0);
        chatEntryClose();
        break;
    default: break;
    }
}

// Tries ever longer beginnings of the typed text and stops at the first that fits exactly one
// player. With Anna and Andy, "/an" gives -1 and "/and" gives Andy. Whatever follows the deciding
// characters is not compared, which lets a message stand behind the name.
int32_t chatPlayerPrefixMatch(const char* text)
{
    if (text == nullptr || text[0] != '/' || text[1] == '\0') {
        return -1;
    }
    const char* typed = text + 1;
    const size_t length = std::strlen(typed);
    const int32_t players = universe.numPlayers < CHAT_PLAYERS ? universe.numPlayers : CHAT_PLAYERS;
    char names[CHAT_PLAYERS][CHAT_NAME_BYTES];
    for (int32_t p = 0; p < players; ++p) {
        chatPlayerName(p, names[p], sizeof names[p]);
    }
    for (size_t i = 1; i <= length; ++i) {
        int32_t found = -1;
        int32_t matches = 0;
        for (int32_t p = 0; p < players; ++p) {
            // A name shorter than the beginning tried cannot match, and its bytes past the
            // terminator must not be read.
            if (std::strlen(names[p]) < i) {
                continue;
            }
            size_t c = 0;
            while (c < i && std::tolower(uint8_t(typed[c])) == std::tolower(uint8_t(names[p][c]))) {
                ++c;
            }
            if (c == i) {
                found = p;
                ++matches;
            }
        }
        if (matches == 1) {
            return found;
        }
    }
    return -1;
}

void chatAmpersandsStrip(char* destination, size_t capacity, const char* source)
{
    if (capacity == 0) {
        return;
    }
    size_t n = 0;
    // One byte is held back for the terminator, so a capacity of 4 takes at most three characters.
    // "R&D" becomes "RD".
    for (const char* c = source; *c != '\0' && n + 1 < capacity; ++c) {
        if (*c != '&') {
            destination[n++] = *c;
        }
    }
    destination[n] = '\0';
}
