// Chat lines: their name parts and colours, wrapping into continuation
// lines, and the lists that hold them with their windows.
#include "core/lang.h"
#include "core/mem.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Stores chat as single display lines and mirrors them as items in a list window whenever one
// exists. A new message is split by width into a first part and continuations, each appended to
// the list and, if present, the window. Lines that arrive before any window has given a wrap width
// are kept whole and split when the first one is set. Items carry pointers to the lines, so items
// leave the window before their lines are freed.
ChatLineList mgRoomChat{{}, nullptr, 0, MG_ROOM_CHAT_LINES};
ChatLineList mgGameChat{{}, nullptr, 0, 0};

ColorRGBA chatRoomColor(int32_t kind)
{
    switch (kind) {
    case CHAT_LINE_WHISPER:
        return colorRGBA(20, 255, 50);
    case CHAT_LINE_NOTICE:
        return colorRGBA(255, 255, 0);
    default:
        return colorRGBA(180, 180, 180);
    }
}

// Measures the decorated name, so "<Ann>" and three blanks count as 8 characters. Continuations
// have no name part and return 0, which gives them the full wrap width.
int32_t chatLineNameWidth(const LobbyChatLine& line, ChatWidthFn width)
{
    char part[CHAT_LINE_SENDER_BYTES + 2 * CHAT_LINE_TEXT_BYTES];
    switch (line.kind) {
    case CHAT_LINE_PUBLIC:
        std::snprintf(part, sizeof part, "<%s>   ", line.senderName);
        break;
    case CHAT_LINE_WHISPER:
        std::snprintf(part, sizeof part, "<%s>%s   ", line.senderName, langStrings[strWhisperedMessage]);
        break;
    case CHAT_LINE_NOTICE:
        std::snprintf(part, sizeof part, "%s ", line.senderName);
        break;
    default:
        return 0;
    }
    return width(part, int32_t(std::strlen(part)));
}

bool chatLineBreak(const char* text, int32_t room, ChatWidthFn width, int32_t* end, int32_t* next)
{
    const auto length = int32_t(std::strlen(text));
    if (width(text, length) <= room) {
        return false;
    }
    // Shortens the text until it fits, then looks for a blank starting one character before that.
    // With characters one unit wide and a room of 8, "hello world" fits 8, the search starts at 7
    // and finds the blank at 5: end is 5, next is 6. "abcdefgh" in a room of 5 has no blank and is
    // cut at 4.
    int32_t fits = length - 1;
    while (fits > 0 && width(text, fits) > room) {
        --fits;
    }
    // At least one character moves on, or a name part wider than the
    // window would never end.
    const int32_t k = fits > 1 ? fits - 1 : 1;
    // A single character that is too wide is left as it is, since nothing could move on.
    if (k >= length) {
        return false;
    }
    for (int32_t at = k; at > 0; --at) {
        if (text[at] == ' ') {
            *end = at;
            *next = at + 1;
            return true;
        }
    }
    *end = k;
    *next = k;
    return true;
}

// A window that shows its last line goes on showing the newest one; one
// paged back stays where the player paged to.
static void chatLineAppend(ChatLineList* list, const LobbyChatLine& line)
{
    auto* copy = static_cast<LobbyChatLine*>(memAlloc(sizeof(LobbyChatLine), 0));
    *copy = line;
    copy->node = {};
    copy->item = nullptr;
    listAppend(&list->lines, &copy->node, copy);
    UicListWindow* window = list->window;
    // Read before the insertion, which adds an item: top 10 with 5 visible of 15 is at the end,
    // but would not be against 16.
    const bool following = window != nullptr && window->topIndex + window->visibleLines >= window->itemCount;
    if (window != nullptr) {
        copy->item = uicListItemInsert(window, reinterpret_cast<uintptr_t>(copy), 0, 0);
    }
    // The limit counts wrapped lines, so a long message can lose its beginning while its
    // continuations stay.
    while (list->maxLines != 0 && list->lines.count > list->maxLines) {
        auto* oldest = static_cast<LobbyChatLine*>(list->lines.head->object);
        if (window != nullptr && oldest->item != nullptr) {
            uicListItemRemove(window, oldest->item);
        }
        listNodeFree(&oldest->node);
    }
    if (following) {
        uicListEnd(window);
    }
}

void chatLineAdd(ChatLineList* list, const LobbyChatLine& line, ChatWidthFn width)
{
    LobbyChatLine part = line;
    part.text[sizeof part.text - 1] = '\0';
    part.senderName[sizeof part.senderName - 1] = '\0';
    for (;;) {
        int32_t end = 0;
        int32_t next = 0;
        const int32_t room = list->wrapWidth - chatLineNameWidth(part, width);
        // Without a wrap width the line is stored whole.
        if (list->wrapWidth <= 0 || !chatLineBreak(part.text, room, width, &end, &next)) {
            chatLineAppend(list, part);
            return;
        }
        // The rest keeps the colour, source and indent of the line it continues.
        LobbyChatLine rest = part;
        rest.kind = CHAT_LINE_CONTINUED;
        rest.senderName[0] = '\0';
        mgTextCopy(rest.text, sizeof rest.text, part.text + next);
        // Cut only after the rest is copied: at a break without a blank, end equals next, and the
        // terminator would wipe out the rest's first character.
        part.text[end] = '\0';
        chatLineAppend(list, part);
        part = rest;
    }
}

void chatLinesWrap(ChatLineList* list, ChatWidthFn width)
{
    // Copies are taken first because the stored lines are freed before being added again.
    std::vector<LobbyChatLine> lines;
    for (ListNode* node = list->lines.head; node != nullptr; node = node->next) {
        lines.push_back(*static_cast<LobbyChatLine*>(node->object));
    }
    chatLinesFree(list);
    for (const LobbyChatLine& line : lines) {
        chatLineAdd(list, line, width);
    }
}

void chatLinesFree(ChatLineList* list)
{
    if (list->window != nullptr) {
        uicListRemoveAll(list->window);
    }
    listFreeAllObjects(&list->lines);
}

void chatLinesWindowSet(ChatLineList* list, UicListWindow* window, int32_t wrapMargin, ChatWidthFn width)
{
    // Cleared while lines are wrapped again, so chatLineAppend inserts nothing and the loop below
    // gives each line exactly one item.
    list->window = nullptr;
    if (window != nullptr) {
        const bool unwrapped = list->wrapWidth <= 0;
        // Edges at 100 and 400 with a margin of 20 give 280. Lines already wrapped for an earlier
        // window keep their breaks.
        list->wrapWidth = window->region.x1 - window->region.x0 - wrapMargin;
        if (unwrapped) {
            chatLinesWrap(list, width); // lines that came before the first window
        }
    }
    for (ListNode* node = list->lines.head; node != nullptr; node = node->next) {
        auto* line = static_cast<LobbyChatLine*>(node->object);
        line->item = window != nullptr ? uicListItemInsert(window, reinterpret_cast<uintptr_t>(line), 0, 0) : nullptr;
    }
    list->window = window;
    if (window != nullptr) {
        uicListEnd(window); // the newest lines show
    }
}

void chatLinesPage(ChatLineList* list, const UicEdit* entry)
{
    if (list->window == nullptr) {
        return;
    }
    const int32_t step = uicEditPageStep(entry);
    if (step < 0) {
        uicListPagePrev(list->window);
    } else if (step > 0) {
        uicListPageNext(list->window);
    }
}
