// The room chat: what Enter on its entry line does (whisper, command or
// public line) and the queue's records of users, their chat and a lost
// connection.
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "render/glfont.h"

#include <algorithm>
#include <cstring>

// Carries room chat both ways between the entry line, the service and the stored lines. Typed text
// is tried as a whisper, then as a command, and otherwise goes out as a public line; the player's
// own lines are shown locally as well as sent. Incoming records are copied out of the queue's
// bytes and either change the user list or become lines. That list ties both ways together:
// whispers find their target in it, and chat from a sender it does not hold is dropped, so a
// user's record has to be applied before their chat.
int32_t mgRoomChatWidth(const char* text, int32_t n)
{
    const MgFontSelection font(MG_FONT_CHAT_WINDOW);
    return glfontWidthN(text, n);
}

namespace {

void roomLineShow(int32_t kind, const char* sender, const char* text, uint32_t source)
{
    LobbyChatLine line{};
    line.kind = kind;
    line.color = chatRoomColor(kind);
    line.source = source;
    mgTextCopy(line.senderName, sizeof line.senderName, sender);
    mgTextCopy(line.text, sizeof line.text, text);
    chatLineAdd(&mgRoomChat, line, mgRoomChatWidth);
}

// The index comes from chatCandidates, which walks the same list in the same order, so the list
// must not change between the two calls.
const LobbyUser* roomUserAt(int32_t index)
{
    const ListNode* node = mgRoomUsers.head;
    for (int32_t i = 0; node != nullptr && i < index; ++i) {
        node = node->next;
    }
    return node != nullptr ? static_cast<const LobbyUser*>(node->object) : nullptr;
}

// The text widened for the service; its byte length.
uint32_t roomChatWiden(const char* text, uint16_t (&wide)[CHAT_LINE_TEXT_BYTES])
{
    netglueWiden(wide, CHAT_LINE_TEXT_BYTES, text);
    uint32_t chars = 0;
    while (chars < CHAT_LINE_TEXT_BYTES && wide[chars] != 0) {
        ++chars;
    }
    // Bytes, without the terminator: "hi" gives 4.
    return chars * 2;
}

} // namespace

void mgRoomChatEnter(const char* text)
{
    if (text[0] == '\0') {
        return;
    }
    uint16_t wide[CHAT_LINE_TEXT_BYTES];
    const std::vector<std::string> names = chatCandidates(CHAT_IN_ROOM);
    const int32_t target = chatUserByPrefix(text, names);
    if (const LobbyUser* user = target >= 0 ? roomUserAt(target) : nullptr) {
        // Skips the slash, the full name and a blank, as chatCommandComplete writes them: for
        // "Ann", "/Ann hi" skips 5 and leaves "hi". The minimum stops at the terminator when
        // nothing follows the name.
        const char* message = text + std::min(std::strlen(text), names[size_t(target)].size() + 2);
        roomLineShow(CHAT_LINE_WHISPER, PlayerName, message, mgMyClientId);
        // A whisper to oneself is shown but not sent.
        if (user->clientId != mgMyClientId) {
            const auto id = uint16_t(user->clientId);
            boreaSendChatWhisper(&id, 1, roomChatWiden(message, wide), wide);
        }
        return;
    }
    if (const ChatCommand* command = chatCommandFind(text, CHAT_IN_ROOM)) {
        char reply[CHAT_LINE_TEXT_BYTES];
        chatCommandRun(command, text, reply, sizeof reply);
        if (reply[0] != '\0') {
            roomLineShow(CHAT_LINE_NOTICE, "", reply, mgMyClientId);
        }
        return;
    }
    roomLineShow(CHAT_LINE_PUBLIC, PlayerName, text, mgMyClientId);
    boreaSendChatBroadcast(roomChatWiden(text, wide), wide);
}

bool mgChatEventApply(const uint8_t* record, uint32_t size)
{
    uint16_t type;
    // Copied rather than cast, since the bytes need not be aligned. The type is read before size
    // is looked at, so a record must hold at least two bytes.
    std::memcpy(&type, record, sizeof type);
    if (type == MG_EVENT_USER && size == sizeof(MgEventUser)) {
        MgEventUser user;
        std::memcpy(&user, record, sizeof user);
        user.name[sizeof user.name - 1] = '\0';
        mgRoomUserAdd(user.name, user.clientId);
    } else if (type == MG_EVENT_USER_LEFT && size == sizeof(MgEventUserLeft)) {
        MgEventUserLeft left;
        std::memcpy(&left, record, sizeof left);
        mgRoomUserRemove(left.clientId);
    } else if (type == MG_EVENT_ROOM_CHAT && size == sizeof(MgEventChat)) {
        MgEventChat chat;
        std::memcpy(&chat, record, sizeof chat);
        chat.text[sizeof chat.text - 1] = '\0';
        const LobbyUser* sender = mgRoomUserById(chat.sender);
        // The kind is cast straight to a line kind, so the two numberings have to agree. A line
        // dropped here still counts as handled.
        if (sender != nullptr && !mgIgnored(sender->name) && chat.kind >= MG_CHAT_PUBLIC && chat.kind <= MG_CHAT_NOTICE) {
            roomLineShow(int32_t(chat.kind), sender->name, chat.text, chat.sender);
        }
    } else if (type == MG_EVENT_CONNECTION_LOST && size == sizeof(MgEventPlain)) {
        mgShowMessageBox(langStrings[strChatDisconnected]);
    } else {
        return false;
    }
    return true;
}
