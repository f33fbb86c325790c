// The game chat of the waiting screens: its lines, its window, and what the
// entry line sends to the game's players.
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/hr.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Runs the chat of the waiting screens in both directions. A typed line goes from the entry's
// callback to mgGameChatEnter, which takes it as a whisper, a command or public text, in that
// order, and shows it locally before sending it. The shown lines are kept in mgGameChat, apart
// from the window that draws them, so the window can come and go with its screen.
constexpr int32_t MG_GAME_CHAT_CAPACITY = 254;
constexpr int32_t MG_GAME_CHAT_WRAP_MARGIN = 20;

int32_t gameChatWidth(const char* text, int32_t n)
{
    const MgFontSelection font(MG_FONT_GAME_CHAT);
    return glfontWidthN(text, n);
}

void gameLineDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_GAME_CHAT);
    const auto* line = reinterpret_cast<const LobbyChatLine*>(item->userData);
    char name[CHAT_LINE_SENDER_BYTES + 64] = "";
    if (line->kind == CHAT_LINE_PUBLIC) {
        std::snprintf(name, sizeof name, "<%s>  ", line->senderName);
    } else if (line->kind == CHAT_LINE_WHISPER) {
        std::snprintf(name, sizeof name, "<%s>%s  ", line->senderName, langStrings[strWhisperedMessage]);
    } else if (line->kind == CHAT_LINE_NOTICE) {
        std::snprintf(name, sizeof name, "%s", line->senderName);
    }
    // A continued line has an empty name and starts at the left edge. The others are indented by
    // one space, with the text placed after the measured width of the name.
    const int32_t x = line->kind == CHAT_LINE_CONTINUED ? rect->x0 : rect->x0 + glfontWidth(" ");
    glfontPrint(x, rect->y0, line->color, name);
    glfontPrint(x + glfontWidth(name), rect->y0, line->color, line->text);
}

void gameUserDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_GAME_USER_NAME);
    const auto* user = reinterpret_cast<const MgGameUser*>(item->userData);
    glfontPrint(rect->x0 + glfontWidth(" "), rect->y0, user->row.baseColor, user->row.name);
}

uint16_t myBit()
{
    // An index out of range gives no bit, which also keeps the shift within the mask.
    return netMyPlayerIndex >= 0 && netMyPlayerIndex < NETGLUE_MAX_ROWS ? uint16_t(1u << netMyPlayerIndex) : 0;
}

} // namespace

void mgGameChatLineAdd(int32_t kind, const char* sender, const char* text, ColorRGBA color)
{
    LobbyChatLine line{};
    line.kind = kind;
    line.color = color;
    line.source = uint32_t(netMyPlayerIndex);
    mgTextCopy(line.senderName, sizeof line.senderName, sender);
    mgTextCopy(line.text, sizeof line.text, text);
    chatLineAdd(&mgGameChat, line, gameChatWidth);
}

void mgGameChatEnter(const char* text, bool commands)
{
    if (text[0] == '\0') {
        return;
    }
    const std::vector<std::string> names = chatCandidates(CHAT_IN_GAME);
    const int32_t target = chatUserByPrefix(text, names);
    // The upper limit keeps the target within the bits of the recipient mask. A target beyond it
    // falls through to the other cases.
    if (target >= 0 && target < NETGLUE_MAX_ROWS) {
        // Skips the name and two more characters, five for the name "Ann". The minimum stops at
        // the terminating zero when the line is shorter, giving an empty message.
        const char* message = text + std::min(std::strlen(text), names[size_t(target)].size() + 2);
        mgGameChatLineAdd(CHAT_LINE_WHISPER, PlayerName, message, PlayerBaseColor);
        // A whisper to oneself is shown but not sent.
        if (target != netMyPlayerIndex) {
            hrChatSend(uint16_t(1u << target), message, uint16_t(netMyPlayerIndex));
        }
        return;
    }
    // A command's text is not sent as chat; a reply is shown on this machine alone. With commands
    // off, the same text goes out as public chat.
    if (const ChatCommand* command = commands ? chatCommandFind(text, CHAT_IN_GAME) : nullptr) {
        char reply[CHAT_LINE_TEXT_BYTES];
        chatCommandRun(command, text, reply, sizeof reply);
        if (reply[0] != '\0') {
            mgGameChatLineAdd(CHAT_LINE_NOTICE, "", reply, chatRoomColor(CHAT_LINE_NOTICE));
        }
        return;
    }
    mgGameChatLineAdd(CHAT_LINE_PUBLIC, PlayerName, text, PlayerBaseColor);
    // The local line was added above, so the own bit is taken out of the mask: for player 2 it is
    // 0xFB.
    hrChatSend(uint16_t(0xFFu & ~myBit()), text, uint16_t(netMyPlayerIndex));
}

void mgGameChatEntryProcess(FibAtom* atom, bool commands)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        uicEditCapacitySet(entry, MG_GAME_CHAT_CAPACITY);
        uicEditFlagsAdd(entry, UIC_EDIT_EVERY_KEY | UIC_EDIT_PAGE_KEYS);
        return;
    }
    if (entry->lastEvent == UIC_EDIT_EVENT_KEY) {
        // Without commands only whisper names are completed.
        if ((commands || entry->text[0] != '!') &&
            chatCommandComplete(entry->text, size_t(MG_GAME_CHAT_CAPACITY), CHAT_IN_GAME)) {
            uicEditTextSet(entry, entry->text, int32_t(std::strlen(entry->text)));
        }
    } else if (entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        // The text must be used before the next line empties the entry.
        mgGameChatEnter(entry->text, commands);
        uicEditTextSet(entry, "", 0);
    } else if (entry->lastEvent == UIC_EDIT_EVENT_PAGE) {
        chatLinesPage(&mgGameChat, entry);
    }
}

void MG_GameChatTextEntry(const char*, FibAtom* atom)
{
    mgGameChatEntryProcess(atom, true);
}

void MG_GameChatWindow(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        chatLinesWindowSet(&mgGameChat, mgListWindowConfigure(atom, MG_FONT_GAME_CHAT, gameLineDraw),
                           MG_GAME_CHAT_WRAP_MARGIN, gameChatWidth);
    } else if (atom->status & FAS_DELETING) {
        // Detaches the window that is going away; the lines are not cleared here.
        chatLinesWindowSet(&mgGameChat, nullptr, 0, gameChatWidth);
    }
}

void MG_GameUserName(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        mgGameUserWindow = mgListWindowConfigure(atom, MG_FONT_GAME_USER_NAME, gameUserDraw);
        for (ListNode* node = mgGameUsers.head; mgGameUserWindow != nullptr && node != nullptr; node = node->next) {
            // The item holds a pointer to the user record, so items must be removed before their
            // records are freed, as mgPlayerRowApply and mgGameUsersFree do.
            uicListItemInsert(mgGameUserWindow, reinterpret_cast<uintptr_t>(node->object), 0, 0);
        }
    } else if (atom->status & FAS_DELETING) {
        // The code that changes the user list tests this pointer before touching the window.
        mgGameUserWindow = nullptr;
    }
}
