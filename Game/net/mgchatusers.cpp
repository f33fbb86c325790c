// The room's users, and the ignore and ban lists that the chat commands
// fill.  The ban list is also read by the glue's service thread when a
// player asks to join, hence its lock.
#include "core/mem.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "ui/uiclist.h"

#include <cstring>
#include <mutex>
#include <strings.h>

// Holds who is in the room and which names are ignored or banned. Users are added by name and
// looked up or removed by client id, with the user window kept in step when it exists. The ignore
// and ban lists share one find and one toggle helper that do no locking, so callers take
// mgBanMutex around any use of the ban list. Changing rooms clears the users but leaves both name
// lists; mgChatListsFree clears them all.
LinkedList mgRoomUsers{};
UicListWindow* mgUserWindow = nullptr;

namespace {

struct LobbyName {
    ListNode node;
    char name[MG_USER_NAME_BYTES];
};
// Names are told apart by their first 18 characters.
constexpr size_t LOBBY_NAME_COMPARED = 18;

LinkedList mgIgnoreList{};
LinkedList mgBanList{};
std::mutex mgBanMutex;

LobbyName* nameFind(LinkedList* list, const char* name)
{
    for (ListNode* node = list->head; node != nullptr; node = node->next) {
        auto* entry = static_cast<LobbyName*>(node->object);
        // Case is ignored: "Anna" finds "ANNA", and names that differ only from the 19th character
        // on are the same entry.
        if (strncasecmp(entry->name, name, LOBBY_NAME_COMPARED) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// Returns the new state: true when the name was added, false when it was there and has been
// removed.
bool nameToggle(LinkedList* list, const char* name)
{
    if (LobbyName* entry = nameFind(list, name)) {
        listNodeFree(&entry->node);
        return false;
    }
    auto* entry = static_cast<LobbyName*>(memAlloc(sizeof(LobbyName), 0));
    entry->node = {};
    mgTextCopy(entry->name, sizeof entry->name, name);
    listAppend(list, &entry->node, entry);
    return true;
}

} // namespace

void mgRoomUserAdd(const char* name, uint32_t clientId)
{
    for (ListNode* node = mgRoomUsers.head; node != nullptr; node = node->next) {
        // Unlike the ignore and ban lists, case matters here. A name already present keeps its
        // first entry and client id.
        if (std::strncmp(static_cast<LobbyUser*>(node->object)->name, name, MG_USER_NAME_BYTES - 1) == 0) {
            return;
        }
    }
    auto* user = static_cast<LobbyUser*>(memAlloc(sizeof(LobbyUser), 0));
    user->node = {};
    mgTextCopy(user->name, sizeof user->name, name);
    user->clientId = clientId;
    listAppend(&mgRoomUsers, &user->node, user);
    if (mgUserWindow != nullptr) {
        uicListItemInsert(mgUserWindow, reinterpret_cast<uintptr_t>(user), 0, 0);
    }
}

// The pointer is good only until that user is removed or the list is freed.
const LobbyUser* mgRoomUserById(uint32_t clientId)
{
    for (ListNode* node = mgRoomUsers.head; node != nullptr; node = node->next) {
        const auto* user = static_cast<const LobbyUser*>(node->object);
        if (user->clientId == clientId) {
            return user;
        }
    }
    return nullptr;
}

void mgRoomUserRemove(uint32_t clientId)
{
    auto* user = const_cast<LobbyUser*>(mgRoomUserById(clientId));
    if (user == nullptr) {
        return;
    }
    if (mgUserWindow != nullptr) {
        // The item goes before the user whose address it holds.
        if (UicListItem* item = uicListItemFind(mgUserWindow, reinterpret_cast<uintptr_t>(user))) {
            uicListItemRemove(mgUserWindow, item);
        }
    }
    listNodeFree(&user->node);
}

void mgRoomUsersFree()
{
    if (mgUserWindow != nullptr) {
        uicListRemoveAll(mgUserWindow);
    }
    listFreeAllObjects(&mgRoomUsers);
}

bool mgIgnored(const char* name)
{
    return nameFind(&mgIgnoreList, name) != nullptr;
}

bool mgIgnoreToggle(const char* name)
{
    return nameToggle(&mgIgnoreList, name);
}

bool mgBanToggle(const char* name)
{
    // Covers both the search and the change, so the service thread does not walk the list while an
    // entry is added or freed.
    std::lock_guard lock(mgBanMutex);
    return nameToggle(&mgBanList, name);
}

bool mgBanned(const char* name)
{
    std::lock_guard lock(mgBanMutex);
    return nameFind(&mgBanList, name) != nullptr;
}

void mgIgnoreBanListsFree()
{
    listFreeAllObjects(&mgIgnoreList);
    // Needed for the ban list only, so it is taken after the ignore list is freed.
    std::lock_guard lock(mgBanMutex);
    listFreeAllObjects(&mgBanList);
}

void mgChatListsFree()
{
    chatLinesFree(&mgRoomChat);
    chatLinesFree(&mgGameChat);
    mgRoomUsersFree();
    mgRoomListFree();
    mgIgnoreBanListsFree();
}
