// Joining and creating chat rooms, and the buttons between the room
// screens.
#include "core/lang.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "ui/fe.h"
#include "ui/uicedit.h"

#include <cstring>
#include <mutex>

namespace {

// Takes the player into a room, either one that exists or a new one, and handles the entries and
// buttons of the screens around that. Both ways set the password state before the join or create
// call, drop the previous room's chat, users and games, and put up the connecting popup with the
// screen that cancelling returns to. A protected room takes a detour: its name and description are
// copied aside, the password popup opens, and the join goes on once a password is entered.
constexpr size_t MG_ROOM_NAME_LEAST = 2;

bool roomListed(const uint16_t* name)
{
    // Released on return, so mgCreateRoom shows its message box without holding the lock.
    std::lock_guard lock(netglueChannelMutex);
    for (int32_t i = 0; i < netglueRooms.count && i < NETGLUE_ARRAY_ROWS; ++i) {
        const uint16_t* listed = netglueRooms.rows[i].name;
        size_t c = 0;
        // Stops at the first difference or at the end of name, so unlike sameName in the room list
        // it ignores what follows the terminator.
        while (c < NETGLUE_GAME_NAME_CHARS && listed[c] == name[c] && name[c] != 0) {
            ++c;
        }
        // The bound is tested first so that a full-length match does not read past the arrays.
        // Otherwise equal characters here mean both names end: "ab" against "abc" stops at c = 2
        // with 0 against 'c' and is no match.
        if (c == NETGLUE_GAME_NAME_CHARS || listed[c] == name[c]) {
            return true;
        }
    }
    return false;
}

// What belonged to the room being left: its chat, the chat of a game set up
// there and its users.
void roomListsFree()
{
    chatLinesFree(&mgGameChat);
    chatLinesFree(&mgRoomChat);
    mgRoomUsersFree();
    mgGameListFree(); // the games are the room's
}

// Handlers also run while their screen is being built or torn down; this tells a real use of the
// control from those calls.
bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

} // namespace

void mgJoinRoom(const uint16_t* name, const uint16_t* description)
{
    chatRoomJoin(name, description);
    // mgRoomList is not among the lists freed, so a name that points into one of its rooms remains
    // valid here.
    roomListsFree();
    mgCancelScreen = MG_AVAILABLE_CHANNELS;
    mgShowScreen(MG_CONNECTING, MG_MODE_POPUP);
}

bool mgCreateRoom(const char* name, const char* description, bool isProtected, const char* password,
                  const char* confirmation)
{
    // Refused without a message: "A" has length 1 and fails, "AB" passes.
    if (std::strlen(name) < MG_ROOM_NAME_LEAST) {
        return false;
    }
    uint16_t wideName[NETGLUE_GAME_NAME_CHARS];
    uint16_t wideDescription[NETGLUE_GAME_NAME_CHARS];
    netglueWiden(wideName, NETGLUE_GAME_NAME_CHARS, name);
    netglueWiden(wideDescription, NETGLUE_GAME_NAME_CHARS, description);
    if (roomListed(wideName)) {
        mgShowMessageBox(langStrings[strErrorRoomAlreadyExists]);
        return false;
    }
    // Checked only for a protected room, in which case both texts must be the same, case included,
    // and at least 2 characters long. Nothing has been sent or freed yet, so a refusal leaves the
    // current room as it was.
    if (isProtected && (std::strlen(password) < MG_ROOM_NAME_LEAST || std::strcmp(password, confirmation) != 0)) {
        mgShowMessageBox(langStrings[strErrorTypingPassword], langStrings[strMustBeAtLeast2Chars]);
        return false;
    }
    uint16_t widePassword[NETGLUE_PASSWORD_CHARS];
    // Text left in the password entry is ignored when the room is not protected.
    netglueWiden(widePassword, NETGLUE_PASSWORD_CHARS, isProtected ? password : "");
    chatRoomPasswordSet(widePassword, isProtected ? 1 : 0);
    mgCancelScreen = MG_CREATE_CHANNEL;
    mgShowScreen(MG_CONNECTING, MG_MODE_POPUP);
    chatRoomCreate(wideName, wideDescription);
    roomListsFree();
    return true;
}

void MG_CreateChannel(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        mgShowScreen(MG_CREATE_CHANNEL, MG_MODE_REPLACE);
    }
}

void MG_CreateChannelNow(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    // A missing box, or no screen on the stack, counts as not protected.
    const FibAtom* box = feStackTop > 0 ? feAtomFind(feScreenStack[feStackTop].screen, "MG_ChannelProtected") : nullptr;
    const bool isProtected = box != nullptr && (box->status & FAS_CHECKED) != 0;
    mgCreateRoom(mgEntryText("MG_ChannelNameEntry"), mgEntryText("MG_ChannelDescriptionEntry"), isProtected,
                 mgEntryText("MG_ChannelPasswordEntry"), mgEntryText("MG_ChannelConfirmEntry"));
}

void MG_BackToAvailableChannels(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        mgShowScreen(MG_AVAILABLE_CHANNELS, MG_MODE_REPLACE);
    }
}

void MG_BackFromRoomPassword(const char* name, FibAtom* atom)
{
    MG_BackToAvailableChannels(name, atom);
}

void MG_BackToChannelChat(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    mgRoomRefreshStop();
    // Outside a game set-up this is the chat. Inside one, the captain and the other players have
    // separate waiting screens: with mgInGameSetup 1 and netIsCaptainBeforeStart 0 it is
    // MG_PLAYER_WAIT.
    const int32_t screen = !mgInGameSetup ? MG_CHANNEL_CHAT : netIsCaptainBeforeStart ? MG_CAPTAIN_WAIT : MG_PLAYER_WAIT;
    mgShowScreen(screen, MG_MODE_REPLACE);
}

// ---- the entries of Create_Channel and Room_Password ----------------------

namespace {

constexpr int32_t MG_ROOM_TEXT_CAPACITY = 32;
constexpr int32_t MG_ROOM_PASSWORD_CAPACITY = 18;

// The room waiting for its password (UTF-16).
uint16_t mgPendingRoomName[NETGLUE_GAME_NAME_CHARS];
uint16_t mgPendingRoomDescription[NETGLUE_GAME_NAME_CHARS];

// Acts only on the creating call, so text typed later is not wiped by the handler's other calls,
// and a reopened screen starts with an empty entry.
void entryCreate(FibAtom* atom, int32_t capacity, uint32_t flags)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry != nullptr && (atom->status & FAS_CREATING)) {
        uicEditCapacitySet(entry, capacity);
        uicEditFlagsAdd(entry, flags);
        uicEditTextSet(entry, "", 0);
    }
}

} // namespace

void mgRoomPasswordAsk(const uint16_t* name, const uint16_t* description)
{
    // Copies are needed because the caller's strings may lie in a LobbyRoom, which a directory
    // update can remove while the popup is open.
    netglueWideCopy(mgPendingRoomName, NETGLUE_GAME_NAME_CHARS, name);
    netglueWideCopy(mgPendingRoomDescription, NETGLUE_GAME_NAME_CHARS, description);
    mgShowScreen(MG_ROOM_PASSWORD, MG_MODE_POPUP);
}

bool mgRoomPasswordGiven(const char* password)
{
    size_t length = 0;
    while (length < NETGLUE_GAME_NAME_CHARS && mgPendingRoomName[length] != 0) {
        ++length;
    }
    // The arrays start zeroed, so with no room pending the length is 0 and nothing is joined.
    if (length < MG_ROOM_NAME_LEAST) {
        return false;
    }
    uint16_t wide[NETGLUE_PASSWORD_CHARS];
    netglueWiden(wide, NETGLUE_PASSWORD_CHARS, password);
    chatRoomPasswordSet(wide, 1);
    mgJoinRoom(mgPendingRoomName, mgPendingRoomDescription);
    return true;
}

void MG_ChannelNameEntry(const char*, FibAtom* atom)
{
    entryCreate(atom, MG_ROOM_TEXT_CAPACITY, 0);
}

void MG_ChannelDescriptionEntry(const char*, FibAtom* atom)
{
    entryCreate(atom, MG_ROOM_TEXT_CAPACITY, 0);
}

void MG_ChannelPasswordEntry(const char*, FibAtom* atom)
{
    entryCreate(atom, MG_ROOM_PASSWORD_CAPACITY, UIC_EDIT_PASSWORD);
}

void MG_ChannelConfirmEntry(const char*, FibAtom* atom)
{
    entryCreate(atom, MG_ROOM_PASSWORD_CAPACITY, UIC_EDIT_PASSWORD);
}

void MG_ChannelProtected(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        // The box starts unchecked on every opening, in step with the emptied password entries.
        atom->status &= ~uint32_t(FAS_CHECKED);
    }
}

void MG_RoomPasswordEntry(const char*, FibAtom* atom)
{
    entryCreate(atom, MG_ROOM_PASSWORD_CAPACITY, UIC_EDIT_PASSWORD);
    const auto* entry = static_cast<const UicEdit*>(atom->control);
    // Return in the entry does the same as the button handled by MG_GoRoomPassword, but only while
    // the password screen is the current one.
    if (entry != nullptr && pressed(atom) && entry->lastEvent == UIC_EDIT_EVENT_RETURN &&
        mgCurrentScreen == MG_ROOM_PASSWORD) {
        mgRoomPasswordGiven(entry->text);
    }
}

void MG_GoRoomPassword(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        mgRoomPasswordGiven(mgEntryText("MG_RoomPasswordEntry"));
    }
}
