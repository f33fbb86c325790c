// The LAN lobby's lists, built from what it hears: the users and the games
// with the timers after which a silent one leaves, and the chat.
#include "core/mem.h"
#include "net/lglocal.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "ui/uiclist.h"

#include <cstring>

LinkedList lgUsers{};
LinkedList lgGames{};
ChatLineList lgChat{{}, nullptr, LG_CHAT_WRAP_WIDTH, MG_ROOM_CHAT_LINES};
UicListWindow* lgUserWindow = nullptr;
UicListWindow* lgGameWindow = nullptr;

namespace {

bool gameNameSame(const uint16_t* a, const uint16_t* b)
{
    return std::memcmp(a, b, NETGLUE_GAME_NAME_CHARS * sizeof(uint16_t)) == 0;
}

bool inProgress(const GameListing& listing)
{
    return (listing.advert.flag & GAME_CLOSED) != 0;
}

// An entry's item in its window: open games selectable at the head, games
// in progress at the end.
void itemInsert(UicListWindow* window, void* entry, bool open)
{
    if (window != nullptr) {
        uicListItemInsert(window, reinterpret_cast<uintptr_t>(entry), open ? UIC_ITEM_SELECTABLE : 0,
                          open ? UIC_LIST_AT_HEAD : 0);
    }
}

void itemRemove(UicListWindow* window, void* entry)
{
    if (window != nullptr) {
        if (UicListItem* item = uicListItemFind(window, reinterpret_cast<uintptr_t>(entry))) {
            uicListItemRemove(window, item);
        }
    }
}

// Frees the entries of a list whose timers ran out (all when every is set).
void entriesExpire(LinkedList* list, UicListWindow* window, PerfTimer* (*timer)(void* entry), bool every)
{
    for (ListNode* node = list->head; node != nullptr;) {
        ListNode* next = node->next;
        if (every || perfTimerCheckExpired(timer(node->object))) {
            itemRemove(window, node->object);
            listNodeFree(node);
        }
        node = next;
    }
}

PerfTimer* userTimer(void* entry)
{
    return &static_cast<LanUser*>(entry)->expiry;
}

PerfTimer* gameTimer(void* entry)
{
    return &static_cast<LanGame*>(entry)->expiry;
}

int32_t chatWidth(const char* text, int32_t n)
{
    const FontHandle previous = glfontSelect(lgFont(MG_FONT_CHAT_WINDOW));
    const int32_t width = glfontWidthN(text, n);
    glfontSelect(previous);
    return width;
}

} // namespace

void lgUserHeard(const char* name, const NetAddress& address)
{
    for (ListNode* node = lgUsers.head; node != nullptr; node = node->next) {
        auto* user = static_cast<LanUser*>(node->object);
        if (std::strcmp(user->name, name) == 0 && netglueAddressSame(user->address, address)) {
            perfTimerStart(&user->expiry, LAN_ADVERTISE_USER_TIMEOUT);
            return;
        }
    }
    auto* user = static_cast<LanUser*>(memAlloc(sizeof(LanUser), 0));
    *user = {};
    mgTextCopy(user->name, sizeof user->name, name);
    user->address = address;
    perfTimerStart(&user->expiry, LAN_ADVERTISE_USER_TIMEOUT);
    listAppend(&lgUsers, &user->node, user);
    itemInsert(lgUserWindow, user, false);
}

LanGame* lgGameFind(const uint16_t name[NETGLUE_GAME_NAME_CHARS])
{
    for (ListNode* node = lgGames.head; node != nullptr; node = node->next) {
        auto* game = static_cast<LanGame*>(node->object);
        if (gameNameSame(game->listing.gameName, name)) {
            return game;
        }
    }
    return nullptr;
}

void lgGameHeard(const GameListing& listing, const GameDescription& description)
{
    if (LanGame* game = lgGameFind(listing.gameName)) {
        perfTimerStart(&game->expiry, LAN_ADVERTISE_GAME_TIMEOUT);
        if (std::memcmp(&game->listing, &listing, sizeof listing) != 0) {
            game->listing = listing;
            UicListItem* item =
                lgGameWindow != nullptr ? uicListItemFind(lgGameWindow, reinterpret_cast<uintptr_t>(game)) : nullptr;
            if (item != nullptr) {
                item->flags = inProgress(listing) ? item->flags & ~UIC_ITEM_SELECTABLE : item->flags | UIC_ITEM_SELECTABLE;
                regionTreeDirty(&lgGameWindow->region);
            }
        }
        game->description = description;
        return;
    }
    auto* game = static_cast<LanGame*>(memAlloc(sizeof(LanGame), 0));
    game->node = {};
    game->listing = listing;
    game->description = description;
    perfTimerInit(&game->expiry);
    perfTimerStart(&game->expiry, LAN_ADVERTISE_GAME_TIMEOUT);
    listAppend(&lgGames, &game->node, game);
    itemInsert(lgGameWindow, game, !inProgress(listing));
}

void lgGameForget(const uint16_t name[NETGLUE_GAME_NAME_CHARS])
{
    if (LanGame* game = lgGameFind(name)) {
        itemRemove(lgGameWindow, game);
        listNodeFree(&game->node);
    }
}

void lgListsExpire()
{
    entriesExpire(&lgUsers, lgUserWindow, userTimer, false);
    entriesExpire(&lgGames, lgGameWindow, gameTimer, false);
}

void lgListsFree()
{
    entriesExpire(&lgUsers, lgUserWindow, userTimer, true);
    entriesExpire(&lgGames, lgGameWindow, gameTimer, true);
    chatLinesFree(&lgChat);
}

void lgChatLineAdd(int32_t kind, const char* sender, const char* text)
{
    LobbyChatLine line{};
    line.kind = kind;
    line.color = chatRoomColor(kind);
    mgTextCopy(line.senderName, sizeof line.senderName, sender);
    mgTextCopy(line.text, sizeof line.text, text);
    chatLineAdd(&lgChat, line, chatWidth);
}
