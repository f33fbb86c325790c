// The players of the game being set up, built from the player-row records
// that every new description posts, with the arrivals and departures that
// a new set of rows shows announced in the game chat.
#include "core/lang.h"
#include "core/mem.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "ui/cs.h"
#include "ui/uiclist.h"

#include <cstdio>
#include <cstring>
#include <mutex>

LinkedList mgGameUsers{};
LinkedList mgGameUsersPrevious{};
UicListWindow* mgGameUserWindow = nullptr;

namespace {

bool listed(const LinkedList& users, const char* name)
{
    for (const ListNode* node = users.head; node != nullptr; node = node->next) {
        if (std::strcmp(static_cast<const MgGameUser*>(node->object)->row.name, name) == 0) {
            return true;
        }
    }
    return false;
}

void announce(const char* name, int32_t key)
{
    char text[CHAT_LINE_TEXT_BYTES];
    std::snprintf(text, sizeof text, " %s ", langStrings[key]);
    mgGameChatLineAdd(CHAT_LINE_NOTICE, name, text, chatRoomColor(CHAT_LINE_NOTICE));
}

// The last row of a set: who is gone and who is new.  Arrivals are told
// when this machine leads the game, when it knew the players before, or
// for its own row (a joiner's first set announces only itself).
void changesAnnounce()
{
    const bool knewBefore = mgGameUsersPrevious.head != nullptr;
    int32_t myRow;
    {
        std::lock_guard lock(netglueDescriptionMutex); // the glue sets it with the rows
        myRow = netMyPlayerIndex;
    }
    for (const ListNode* node = mgGameUsersPrevious.head; node != nullptr; node = node->next) {
        const auto* user = static_cast<const MgGameUser*>(node->object);
        if (!listed(mgGameUsers, user->row.name)) {
            announce(user->row.name, strHasLeft);
        }
    }
    for (const ListNode* node = mgGameUsers.head; node != nullptr; node = node->next) {
        const auto* user = static_cast<const MgGameUser*>(node->object);
        const bool mine = int32_t(user->row.row) == myRow;
        if (!listed(mgGameUsersPrevious, user->row.name) && (netIsCaptainBeforeStart || knewBefore || mine)) {
            announce(user->row.name, strHasJoined);
        }
    }
    listFreeAllObjects(&mgGameUsersPrevious);
}

void scenarioOfDescriptionSelect()
{
    char scenario[sizeof gameDescription.scenarioName + 1];
    {
        std::lock_guard lock(netglueDescriptionMutex);
        mgTextCopy(scenario, sizeof scenario, gameDescription.scenarioName);
    }
    csScenarioSelect(scenario);
}

} // namespace

void mgPlayerRowApply(const MgEventRow& row)
{
    if (row.row == 0) {
        if (mgGameUserWindow != nullptr) {
            uicListRemoveAll(mgGameUserWindow);
        }
        listFreeAllObjects(&mgGameUsersPrevious);
        listTransfer(&mgGameUsersPrevious, &mgGameUsers);
        scenarioOfDescriptionSelect();
    }
    auto* user = static_cast<MgGameUser*>(memAlloc(sizeof(MgGameUser), 0));
    *user = {};
    user->row = row;
    user->row.name[sizeof user->row.name - 1] = '\0';
    listAppend(&mgGameUsers, &user->node, user);
    if (mgGameUserWindow != nullptr) {
        uicListItemInsert(mgGameUserWindow, reinterpret_cast<uintptr_t>(user), 0, 0);
    }
    if (row.row + 1 == row.count) {
        changesAnnounce();
    }
}

void mgGameUsersFree()
{
    if (mgGameUserWindow != nullptr) {
        uicListRemoveAll(mgGameUserWindow);
    }
    listFreeAllObjects(&mgGameUsers);
    listFreeAllObjects(&mgGameUsersPrevious);
}

void mgGameChatApply(const MgEventChat& chat)
{
    for (const ListNode* node = mgGameUsers.head; node != nullptr; node = node->next) {
        const auto* user = static_cast<const MgGameUser*>(node->object);
        if (user->row.row == chat.sender) {
            char text[CHAT_LINE_TEXT_BYTES];
            std::snprintf(text, sizeof text, "%.*s", int(strnlen(chat.text, sizeof chat.text)), chat.text);
            const int32_t kind = chat.kind == MG_CHAT_WHISPERED ? CHAT_LINE_WHISPER : CHAT_LINE_PUBLIC;
            mgGameChatLineAdd(kind, user->row.name, text, user->row.baseColor);
            return;
        }
    }
}
