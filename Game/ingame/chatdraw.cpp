// In-game chat: the lines drawn at the top of the game view, and the timer
// that scrolls them away one by one.
#include "core/lang.h"
#include "core/task.h"
#include "ingame/chatlocal.h"
#include "ingame/mr.h"
#include "render/glfont.h"
#include "render/teamcolor.h"
#include "ui/region.h"

namespace {

constexpr int32_t CHAT_PRINT_SHADOW = 0x40;
constexpr uint32_t CHAT_SHADOW_COLOUR = 0xFF000000u;
constexpr uint32_t CHAT_PROMPT_COLOUR = 0xFFFFFFFFu;

uint32_t chatPlayerColour(int32_t player)
{
    return player >= 0 && player < TEAM_COLOR_PLAYERS ? teamColorSchemes[player].textureColors.base : 0xFFFFFFFFu;
}

// The pieces are placed side by side by measuring what was just printed. The bracketed name, the
// whisper marker and the two spaces before the text must match what chatLinePrefix in
// chathistory.cpp measures, since that decides where a line wraps; a change made here alone would
// let text run past the display.
void chatLineDraw(const ChatLine* line, int32_t x, int32_t y)
{
    switch (line->kind) {
    case CHAT_PUBLIC: {
        glfontPrintF(x, y, chatPlayerColour(line->senderPlayer), "<%s>", line->senderName);
        const int32_t at = x + glfontWidthF("<%s>", line->senderName);
        glfontPrintF(at, y, gcGameNormalChatColor, "  %s", line->text);
        break;
    }
    case CHAT_PRIVATE: {
        glfontPrintF(x, y, chatPlayerColour(line->senderPlayer), "<%s>", line->senderName);
        int32_t at = x + glfontWidthF("<%s>", line->senderName);
        glfontPrint(at, y, gcGameWhisperedColor, langStrings[strWhisperedMessage]);
        at += glfontWidth(langStrings[strWhisperedMessage]);
        glfontPrintF(at, y, gcGamePrivateChatColor, "  %s", line->text);
        break;
    }
    case CHAT_NOTICE: glfontPrint(x, y, line->colour, line->text); break;
    case CHAT_CONTINUATION: glfontPrint(x + line->indent, y, line->colour, line->text); break;
    case CHAT_START_MARKER:
    case CHAT_END_MARKER:
        // While the newest lines are shown a marker prints nothing, yet ChatTextDraw still counts
        // it as a line.
        if (chat.scrolledBack) {
            glfontPrint(x, y, gcGameNormalChatColor,
                        langStrings[line->kind == CHAT_START_MARKER ? strStartOfBuffer : strEndOfBuffer]);
        }
        break;
    default: break;
    }
}

// Moves chatView on by one record per call until it stands on the last node or the scene is
// hidden. The handle is then cleared, because ChatTextDraw starts another timer only when it finds
// none.
int32_t chatScrollTimer(int32_t, int32_t, TimedCallback*)
{
    if (chatView != nullptr && chatView->next != nullptr && mrSceneShown) {
        chatView = chatView->next;
        chatDisplayDirty();
        return 0;
    }
    chat.scrollTimer = nullptr;
    return 1;
}

} // namespace

void ChatTextDraw(FibAtom*, Region* region)
{
    if (!mrSceneShown) {
        return;
    }
    const int32_t previousFont = glfontSelect(chat.font);
    glfontModeSet(CHAT_PRINT_SHADOW, CHAT_SHADOW_COLOUR);
    const int32_t height = glfontHeight();
    int32_t y = region->y0;
    int32_t lines = 0;
    if (chatEntryOpenFlag) {
        const int prompt = chatEntryMode == CHAT_ENTRY_ALLIES     ? strToAllies
                           : chatEntryMode == CHAT_ENTRY_TRANSFER ? strRUAmount
                                                                  : strSay;
        glfontPrint(region->x0, y, CHAT_PROMPT_COLOUR, langStrings[prompt]);
        y += height;
        // The prompt uses up one of maxlines: with maxlines at 6, an open entry leaves room for
        // five history lines.
        lines = 1;
    }
    for (ListNode* node = chatView; node != nullptr && lines < maxlines; node = node->next) {
        chatLineDraw(static_cast<const ChatLine*>(node->object), region->x0, y);
        y += height;
        ++lines;
    }
    // Scrolling is started from the draw, so it resumes by itself after the scene was hidden or
    // paging reached the newest line again.
    if (chat.scrollTimer == nullptr && !chat.scrolledBack && chatView != nullptr && chatView->next != nullptr) {
        chat.scrollTimer = taskTimedCallAdd(chatScrollTimer, 0, 0, GC_SCROLL_TIME);
    }
    glfontModeSet(0, 0);
    glfontSelect(previousFont);
}
