// In-game chat: the history's wrapping of lines wider than the display, its
// cap of 200 records, and paging through it.
#include <cstring>

#include "core/lang.h"
#include "core/mem.h"
#include "core/task.h"
#include "ingame/chatlocal.h"
#include "net/net.h"
#include "render/glfont.h"

namespace {

// The width of the prefix printed before a line's text, and the colour a
// continuation of it takes.
void chatLinePrefix(const ChatLine* line, int32_t* width, uint32_t* colour)
{
    *width = 0;
    *colour = line->colour;
    switch (line->kind) {
    case CHAT_PUBLIC:
        *width = glfontWidthF("<%s>  ", line->senderName);
        *colour = gcGameNormalChatColor;
        break;
    case CHAT_PRIVATE:
        *width = glfontWidthF("<%s>%s  ", line->senderName, langStrings[strWhisperedMessage]);
        *colour = gcGamePrivateChatColor;
        break;
    case CHAT_CONTINUATION: *width = line->indent; break;
    default: break;
    }
}

// The end marker must stay the tail, so the record goes in front of it. A view resting on the
// marker moves to the new record, or the line would not be seen.
void chatInsertBeforeEnd(ChatLine* line)
{
    ListNode* end = chatHistory.tail;
    listInsertBefore(end, &line->node, line);
    if (chatView == end) {
        chatView = &line->node;
    }
    if (chatHistory.count > CHAT_HISTORY_MAX) {
        ListNode* first = chatHistory.head;
        // The view must leave the oldest node before that node is freed, or chatView would point
        // at freed memory.
        if (chatView == first) {
            chatView = first->next;
        }
        listNodeFree(first);
    }
}

} // namespace

void chatHistoryAdd(ChatLine* line)
{
    // The widths below are those of the chat's font; the previous font is put back on each way
    // out, before the recursive call selects again.
    const int32_t previous = glfontSelect(chat.font);
    int32_t prefix = 0;
    uint32_t colour = 0;
    chatLinePrefix(line, &prefix, &colour);
    int32_t n = int32_t(std::strlen(line->text));
    int32_t width = glfontWidth(line->text);
    if (prefix + width <= chat.width) {
        glfontSelect(previous);
        chatInsertBeforeEnd(line);
        return;
    }
    // The longest beginning that fits, then back to its last space.
    while (n > 0 && prefix + width > chat.width) {
        width = glfontWidthN(line->text, n);
        --n;
    }
    // With a width of 100, a prefix of 20 and 10 pixels a character, "hello wonderful" leaves the
    // loop with n at 7. The search goes back to the space at 5, giving "hello" and the
    // continuation "wonderful". Without a space the text is cut at n.
    int32_t space = n;
    while (space > 0 && line->text[space] != ' ') {
        --space;
    }
    if (n == 0 && prefix == 0) {
        // Not one character fits: the line stays whole rather than wrap for ever.
        glfontSelect(previous);
        chatInsertBeforeEnd(line);
        return;
    }
    // The continuation is made before the line is cut: in a cut without a space the terminator
    // lands on the continuation's first character.
    ChatLine* rest = chatLineNew(space == 0 ? line->text + n : line->text + space + 1, line->senderName,
                                 line->senderPlayer, CHAT_CONTINUATION, colour);
    line->text[space == 0 ? n : space] = '\0';
    glfontSelect(previous);
    chatInsertBeforeEnd(line);
    chatHistoryAdd(rest);
}

int32_t chatScrolledBack()
{
    return chat.scrolledBack;
}

void chatHistoryScrollReset()
{
    // A list without nodes leaves the view alone. A timer still running ends at its next call, as
    // nothing follows the tail, unless a new line has arrived by then.
    if (chatHistory.tail != nullptr) {
        chatView = chatHistory.tail;
    }
    chat.scrolledBack = 0;
}

namespace {

// Paging and timed scrolling both move chatView, so the timer is stopped first. Its handle must be
// cleared too, or ChatTextDraw would not start a new one later.
void chatPageStart()
{
    chat.scrolledBack = 1;
    if (chat.scrollTimer != nullptr) {
        taskTimedCallRemove(chat.scrollTimer);
        chat.scrollTimer = nullptr;
    }
}

} // namespace

void chatHistoryPageBack()
{
    if (!netMultiplayerGame || chatView == nullptr) {
        return;
    }
    chatPageStart();
    for (int32_t i = 0; i < maxlines && chatView->prev != nullptr; ++i) {
        chatView = chatView->prev;
    }
    chatDisplayDirty();
}

void chatHistoryPageForward()
{
    if (!netMultiplayerGame || chatView == nullptr) {
        return;
    }
    chatPageStart();
    for (int32_t i = 0; i < maxlines && chatView->next != nullptr; ++i) {
        chatView = chatView->next;
    }
    // Reaching the tail ends the scrolled-back state, which hides the markers' texts and lets the
    // timer start again.
    if (chatView->next == nullptr) {
        chat.scrolledBack = 0;
    }
    chatDisplayDirty();
}
