// The LAN chat (LChannel_Chat): its history and user windows, and the entry
// line, whose lines go out as chat advertisements to every LAN lobby.
#include "Win32/borea.h"
#include "core/mainoptions.h"
#include "net/lglocal.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Handles the chat page of the LAN lobby: two list windows over lgChat and lgUsers, and an entry
// line. A typed line goes through lgChatEnter, which looks for a user's name in front and sends
// either a whisper or a public line as one broadcast datagram. Public lines are not added locally
// but return through the event queue, whereas whispers are added at once. The windows come and go
// with the screen while the lists behind them stay, so each callback attaches on creation and
// detaches on deletion.
constexpr int32_t LG_CHAT_ENTRY_CAPACITY = 256;
constexpr int32_t LG_CHAT_WRAP_MARGIN = 20;
constexpr ColorRGBA LG_USER_COLOR = colorRGBA(180, 180, 180);

void userDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_USER_NAME);
    // userData is the LanUser that LG_UserNameWindow inserted, so a row must be gone from the
    // window before its user is freed.
    glfontPrint(rect->x0 + glfontWidth(" "), rect->y0, LG_USER_COLOR,
                reinterpret_cast<const LanUser*>(item->userData)->name);
}

// Names are copied in list order, so an index into the result is also the position userAt expects,
// provided lgUsers has not changed in between.
std::vector<std::string> userNames()
{
    std::vector<std::string> names;
    for (const ListNode* node = lgUsers.head; node != nullptr; node = node->next) {
        names.emplace_back(static_cast<const LanUser*>(node->object)->name);
    }
    return names;
}

// Gives null past the end of the list. A negative index would return the first user, so callers
// must rule out "no match" beforehand, as lgChatEnter does.
const LanUser* userAt(int32_t index)
{
    const ListNode* node = lgUsers.head;
    for (int32_t i = 0; node != nullptr && i < index; ++i) {
        node = node->next;
    }
    return node != nullptr ? static_cast<const LanUser*>(node->object) : nullptr;
}

void chatBroadcast(bool whisper, const char* addressee, const char* text)
{
    uint8_t datagram[LAN_AD_CHAT_BYTES];
    lgChatAdvertisement(datagram, whisper, addressee, text);
    boreaSendLanBroadcast(datagram, sizeof datagram);
}

// Typing a whisper completes the user's name ("/", the name and a blank)
// when that is longer than what was typed.
void whisperComplete(UicEdit* entry)
{
    const std::vector<std::string> names = userNames();
    const int32_t user = chatUserByPrefix(entry->text, names);
    if (user < 0) {
        return;
    }
    char completed[LG_CHAT_ENTRY_CAPACITY];
    std::snprintf(completed, sizeof completed, "/%s ", names[size_t(user)].c_str());
    // The length test keeps the message being typed. If the match is "Anna", the text "/An" (3
    // characters) becomes "/Anna " (6), while "/Anna hi" (8) is already longer and is left alone.
    if (std::strlen(completed) > std::strlen(entry->text)) {
        uicEditTextSet(entry, completed, int32_t(std::strlen(completed)));
    }
}

} // namespace

// Layout: address at 0, kind at 12, whisper flag at 16, sender at 20, addressee at 38, text at 56.
// chatAdvertised reads the same offsets, so both must change together. Clearing the buffer first
// matters because the flag is written as one byte but read as four.
void lgChatAdvertisement(uint8_t (&datagram)[LAN_AD_CHAT_BYTES], bool whisper, const char* addressee, const char* text)
{
    std::memset(datagram, 0, sizeof datagram);
    std::memcpy(datagram, netglueMyAddress.bytes, sizeof netglueMyAddress.bytes);
    datagram[12] = uint8_t(LAN_AD_CHAT);
    datagram[16] = whisper ? 1 : 0;
    mgTextCopy(reinterpret_cast<char*>(datagram + 20), NETGLUE_NAME_BYTES, PlayerName);
    mgTextCopy(reinterpret_cast<char*>(datagram + 38), NETGLUE_NAME_BYTES, addressee);
    mgTextCopy(reinterpret_cast<char*>(datagram + 56), LAN_AD_CHAT_TEXT_BYTES, text);
}

void lgChatEnter(const char* text)
{
    if (text[0] == '\0') {
        return;
    }
    const std::vector<std::string> names = userNames();
    const int32_t target = chatUserByPrefix(text, names);
    if (const LanUser* user = target >= 0 ? userAt(target) : nullptr) {
        // Skips the slash, the name and the blank: for "/Anna hello" that is 4 + 2 = 6 characters,
        // leaving "hello". The minimum stops at the terminator when nothing follows, so "/Anna" (5
        // characters) gives an empty message instead of reading past the end.
        const char* message = text + std::min(std::strlen(text), names[size_t(target)].size() + 2);
        // A whisper to oneself stays off the network. Name and address must both match, so a
        // namesake on another machine still receives it.
        if (std::strcmp(user->name, PlayerName) != 0 || !netglueAddressSame(user->address, netglueMyAddress)) {
            chatBroadcast(true, user->name, message);
        }
        // Added here because chatAdvertised drops this machine's own whisper when the broadcast
        // comes back.
        lgChatLineAdd(CHAT_LINE_WHISPER, PlayerName, message);
        return;
    }
    // Shown when the broadcast comes back, as every other lobby shows it.
    chatBroadcast(false, "", text);
}

void LG_ChatHistoryWindow(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        chatLinesWindowSet(&lgChat, mgListWindowConfigure(atom, MG_FONT_CHAT_WINDOW, chatRoomLineDraw),
                           LG_CHAT_WRAP_MARGIN, mgRoomChatWidth);
    } else if (atom->status & FAS_DELETING) {
        // The chat lines outlive the window, so it is detached; later lines are then not laid out
        // into a deleted control.
        chatLinesWindowSet(&lgChat, nullptr, 0, mgRoomChatWidth);
    }
}

void LG_UserNameWindow(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        lgUserWindow = mgListWindowConfigure(atom, MG_FONT_USER_NAME, userDraw);
        // Users heard before the page opened are filled in here. The window is part of the
        // condition because the configuration may yield none.
        for (ListNode* node = lgUsers.head; lgUserWindow != nullptr && node != nullptr; node = node->next) {
            uicListItemInsert(lgUserWindow, reinterpret_cast<uintptr_t>(node->object), 0, 0);
        }
    } else if (atom->status & FAS_DELETING) {
        lgUserWindow = nullptr;
    }
}

void LG_ChatTextEntry(const char*, FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        uicEditCapacitySet(entry, LG_CHAT_ENTRY_CAPACITY);
        uicEditFlagsAdd(entry, UIC_EDIT_EVERY_KEY | UIC_EDIT_PAGE_KEYS);
        return;
    }
    if (entry->lastEvent == UIC_EDIT_EVENT_KEY) {
        whisperComplete(entry);
    } else if (entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        lgChatEnter(entry->text);
        // Cleared only after sending, because lgChatEnter reads the entry's own text buffer.
        uicEditTextSet(entry, "", 0);
    } else if (entry->lastEvent == UIC_EDIT_EVENT_PAGE) {
        chatLinesPage(&lgChat, entry); // the page keys page the chat while the entry types
    }
}
