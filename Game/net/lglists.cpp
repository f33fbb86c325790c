// The LAN lobby's lists, built from what it hears: the users and the games
// with the timers after which a silent one leaves, and the chat.
#include "core/mem.h"
#include "net/lglocal.h"
#include "net/mglocal.h"
#include "ui/uiclist.h"

#include <cstring>

// Keeps the LAN users, games and chat and, while a screen shows them, the matching rows of the
// list windows. An advertisement arrives through lgUserHeard or lgGameHeard, which restarts the
// timer of a known entry or appends a new one. lgListsExpire walks both lists and releases what
// has gone silent, through the same helper that lgListsFree uses to empty them. An entry's window
// item is removed before its node is freed, so no row outlives its entry. Nothing here locks, so
// the callers must share one thread.
LinkedList lgUsers{};
LinkedList lgGames{};
ChatLineList lgChat{{}, nullptr, LG_CHAT_WRAP_WIDTH, MG_ROOM_CHAT_LINES};
UicListWindow* lgUserWindow = nullptr;
UicListWindow* lgGameWindow = nullptr;

namespace {

// The item is found by the user's address, the value lgUserHeard inserts it under. A closed
// window, or one without this user's item, is left alone.
void userItemRemove(LanUser* user)
{
    if (lgUserWindow != nullptr) {
        if (UicListItem* item = uicListItemFind(lgUserWindow, reinterpret_cast<uintptr_t>(user))) {
            uicListItemRemove(lgUserWindow, item);
        }
    }
}

void gameFree(LanGame* game)
{
    // The game carries its own item pointer, so no search is needed; the pointer is used only
    // while the window exists.
    if (lgGameWindow != nullptr && game->entry.item != nullptr) {
        uicListItemRemove(lgGameWindow, game->entry.item);
    }
    listNodeFree(&game->entry.node);
}

void userFree(void* entry)
{
    auto* user = static_cast<LanUser*>(entry);
    userItemRemove(user);
    listNodeFree(&user->node);
}

PerfTimer* userTimer(void* entry)
{
    return &static_cast<LanUser*>(entry)->expiry;
}

void lanGameFree(void* entry)
{
    gameFree(static_cast<LanGame*>(entry));
}

PerfTimer* gameTimer(void* entry)
{
    return &static_cast<LanGame*>(entry)->expiry;
}

// Frees the entries of a list whose timers ran out (all when every is set).
void entriesExpire(LinkedList* list, PerfTimer* (*timer)(void*), void (*release)(void*), bool every)
{
    for (ListNode* node = list->head; node != nullptr;) {
        // The next node is read first because release frees this one.
        ListNode* next = node->next;
        if (every || perfTimerCheckExpired(timer(node->object))) {
            release(node->object);
        }
        node = next;
    }
}

} // namespace

void lgUserHeard(const char* name, const NetAddress& address)
{
    for (ListNode* node = lgUsers.head; node != nullptr; node = node->next) {
        auto* user = static_cast<LanUser*>(node->object);
        // Name and address must both match: two machines that use the same name are two users.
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
    if (lgUserWindow != nullptr) {
        uicListItemInsert(lgUserWindow, reinterpret_cast<uintptr_t>(user), 0, 0);
    }
}

LanGame* lgGameFind(const uint16_t name[NETGLUE_GAME_NAME_CHARS])
{
    for (ListNode* node = lgGames.head; node != nullptr; node = node->next) {
        auto* game = static_cast<LanGame*>(node->object);
        // The whole array is compared, including what follows a terminator, so equal names match
        // only when padded alike.
        if (std::memcmp(game->entry.listing.gameName, name, NETGLUE_GAME_NAME_CHARS * sizeof(uint16_t)) == 0) {
            return game;
        }
    }
    return nullptr;
}

void lgGameHeard(const GameListing& listing, const GameDescription& description)
{
    if (LanGame* game = lgGameFind(listing.gameName)) {
        perfTimerStart(&game->expiry, LAN_ADVERTISE_GAME_TIMEOUT);
        // Taken even when the listing is unchanged, since the early return below compares the
        // listing alone.
        game->description = description;
        if (std::memcmp(&game->entry.listing, &listing, sizeof listing) == 0) {
            return;
        }
        game->entry.listing = listing;
        if (UicListItem* item = lgGameWindow != nullptr ? game->entry.item : nullptr) {
            // A game in progress stays visible but cannot be selected; one that is open again gets
            // the flag back.
            item->flags = mgGameInProgress(listing) ? item->flags & ~UIC_ITEM_SELECTABLE
                                                    : item->flags | UIC_ITEM_SELECTABLE;
            regionTreeDirty(&lgGameWindow->region);
        }
        return;
    }
    auto* game = static_cast<LanGame*>(memAlloc(sizeof(LanGame), 0));
    game->entry = {};
    game->entry.listing = listing;
    game->entry.ping = -1;
    game->description = description;
    // Only the entry was cleared above, so the timer must be initialised in the raw memory before
    // it is started.
    perfTimerInit(&game->expiry);
    perfTimerStart(&game->expiry, LAN_ADVERTISE_GAME_TIMEOUT);
    listAppend(&lgGames, &game->entry.node, game);
    mgGameItemInsert(lgGameWindow, &game->entry);
}

void lgGameForget(const uint16_t name[NETGLUE_GAME_NAME_CHARS])
{
    if (LanGame* game = lgGameFind(name)) {
        gameFree(game);
    }
}

void lgListsExpire()
{
    entriesExpire(&lgUsers, userTimer, userFree, false);
    entriesExpire(&lgGames, gameTimer, lanGameFree, false);
}

void lgListsFree()
{
    // With the last argument true, entries go whatever their timers say.
    entriesExpire(&lgUsers, userTimer, userFree, true);
    entriesExpire(&lgGames, gameTimer, lanGameFree, true);
    chatLinesFree(&lgChat);
}

void lgChatLineAdd(int32_t kind, const char* sender, const char* text)
{
    LobbyChatLine line{};
    line.kind = kind;
    line.color = chatRoomColor(kind);
    mgTextCopy(line.senderName, sizeof line.senderName, sender);
    mgTextCopy(line.text, sizeof line.text, text);
    chatLineAdd(&lgChat, line, mgRoomChatWidth);
}
