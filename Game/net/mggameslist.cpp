// The game lists' entries: their order, their rows and headings, and the
// internet lobby's list of the chat room's game objects.
#include "Win32/borealog.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/task.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/uiclist.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

// The known games, whether or not a window shows them. mgGameListApply allocates the entries and
// links them by their own node; each game name occurs once.
LinkedList mgGameList{};
// Null while no game list screen is up. Code that changes the list has to work in both cases.
UicListWindow* mgGameWindow = nullptr;

namespace {

// Widths of the columns; each one's left edge is the sum of those before it.
constexpr int32_t MG_NAME_COLUMN = 150, MG_PING_COLUMN = 50, MG_PLAYERS_COLUMN = 50, MG_MAP_COLUMN = 110;
constexpr int32_t MG_MAP_HEADING_SHIFT = 15; // Spanish and Italian
constexpr int32_t MG_TRIANGLE = 6;
// Measured on the same clock as taskGameTime.
constexpr float MG_HEADING_FLASH = 0.3f;
constexpr ColorRGBA MG_IN_PROGRESS_COLOR = colorRGBA(100, 100, 100);
constexpr ColorRGBA MG_OTHER_VERSION_COLOR = colorRGBA(140, 140, 140);
constexpr ColorRGBA MG_SELECTED_COLOR = colorRGBA(255, 255, 255);
constexpr ColorRGBA MG_GAME_COLOR = colorRGBA(180, 180, 180);
constexpr ColorRGBA MG_HEADING_FLASH_COLOR = colorRGBA(255, 200, 0);

// The left edges of the columns after the blank: name, ping, players, map, status.
struct Columns {
    // Indexed by the MG_GAME_COLUMN_ values; the last place is the status column, which has
    // neither a heading nor a sort.
    int32_t at[5];
};

// With pings the edges are 0, 150, 200, 250 and 360. Without them the ping column has no width, so
// players also starts at 150, the map at 200 and the status at 310. Drawing and clicks both use
// this, which keeps them in step.
Columns columnsOf(bool pingColumn)
{
    Columns c{};
    c.at[MG_GAME_COLUMN_NAME] = 0;
    c.at[MG_GAME_COLUMN_PING] = MG_NAME_COLUMN;
    c.at[MG_GAME_COLUMN_PLAYERS] = c.at[MG_GAME_COLUMN_PING] + (pingColumn ? MG_PING_COLUMN : 0);
    c.at[MG_GAME_COLUMN_MAP] = c.at[MG_GAME_COLUMN_PLAYERS] + MG_PLAYERS_COLUMN;
    c.at[4] = c.at[MG_GAME_COLUMN_MAP] + MG_MAP_COLUMN;
    return c;
}

// Writes at most capacity - 1 characters and always ends the text, so capacity must be at least 1.
// The source may lack a terminator, since chars bounds it.
void narrow(char* out, size_t capacity, const uint16_t* wide, size_t chars)
{
    size_t i = 0;
    for (; i + 1 < capacity && i < chars && wide[i] != 0; ++i) {
        // Values up to 0xFF keep their byte; 0x20AC, for example, becomes '?'.
        out[i] = wide[i] <= 0xFF ? char(wide[i]) : '?';
    }
    out[i] = '\0';
}

// The tail's strings: the password first, then the scenario name.
const uint16_t* tailString(const GameAdvert& advert, int32_t which, size_t* chars)
{
    const size_t units = std::size(advert.tail);
    size_t at = 0;
    // Each round steps past one string and its zero. In "ab", 0, "Map", 0 the string 1 starts at
    // index 3; with an empty password the tail begins with the zero and string 1 starts at index
    // 1.
    for (int32_t skip = 0; skip < which && at < units; ++skip) {
        while (at < units && advert.tail[at] != 0) {
            ++at;
        }
        ++at;
    }
    // The tail ended before the wanted string. The length is then 0 and the pointer is only a
    // valid place, so callers must go by the length.
    if (at >= units) {
        *chars = 0;
        return advert.tail;
    }
    *chars = netglueWideLength(advert.tail + at, units - at);
    return advert.tail + at;
}

int32_t compareNumbers(int32_t a, int32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The sort that uicListItemsSort's compare reads.
int32_t sortColumn, sortOrder = 1;

// Answers 1 only when the first item belongs after the second, and 0 for equal ones. The sort
// hands over nothing but the items, so column and order come from the variables above, which
// mgGameListSort sets.
int itemsCompare(void* a, void* b)
{
    const auto* first = reinterpret_cast<const MgGameEntry*>(static_cast<UicListItem*>(a)->userData);
    const auto* second = reinterpret_cast<const MgGameEntry*>(static_cast<UicListItem*>(b)->userData);
    return sortOrder * mgGameEntryCompare(*first, *second, sortColumn) > 0;
}

// Points up for ascending order and down for descending, centred on the text line. With a font
// height of 12 and y at 100, it reaches from 103 to 109.
void headingTriangle(int32_t x, int32_t y, int32_t order)
{
    const int32_t h = glfontHeight();
    PrimTriangle t{};
    const int32_t top = y + (h - MG_TRIANGLE) / 2, bottom = top + MG_TRIANGLE;
    t.x0 = x;
    t.x1 = x + MG_TRIANGLE;
    t.x2 = x + MG_TRIANGLE / 2;
    t.y0 = t.y1 = order > 0 ? bottom : top;
    t.y2 = order > 0 ? top : bottom;
    primTriangleFill2D(&t, MG_SELECTED_COLOR);
}

MgGameEntry* entryNamed(const uint16_t* name)
{
    for (ListNode* node = mgGameList.head; node != nullptr; node = node->next) {
        auto* entry = static_cast<MgGameEntry*>(node->object);
        // Compares the whole array, including what follows the terminator, so two records of a
        // game must be filled alike behind the name.
        if (std::memcmp(entry->listing.gameName, name, sizeof entry->listing.gameName) == 0) {
            return entry;
        }
    }
    return nullptr;
}

// Works with no window and with an entry that has no row; in every case the entry ends up without
// an item.
void itemRemove(UicListWindow* list, MgGameEntry* entry)
{
    if (list != nullptr && entry->item != nullptr) {
        uicListItemRemove(list, entry->item);
    }
    entry->item = nullptr;
}

} // namespace

bool mgGameInProgress(const GameListing& listing)
{
    return (listing.advert.flag & GAME_CLOSED) != 0;
}

void mgGameMapName(const GameListing& listing, char* out, size_t capacity)
{
    size_t chars;
    const uint16_t* name = tailString(listing.advert, 1, &chars);
    narrow(out, capacity, name, chars);
}

// Copies the tail's first string and returns its length, 0 when there is none. Capacity must be at
// least 1.
size_t mgGamePassword(const GameListing& listing, uint16_t* out, size_t capacity)
{
    size_t chars;
    const uint16_t* password = tailString(listing.advert, 0, &chars);
    // Leaves room for the terminator: a password of 6 characters in a buffer of 4 gives 3
    // characters, and 3 is returned.
    chars = chars < capacity ? chars : capacity - 1;
    std::memcpy(out, password, chars * sizeof(uint16_t));
    out[chars] = 0;
    return chars;
}

int32_t mgGameEntryCompare(const MgGameEntry& a, const MgGameEntry& b, int32_t column)
{
    if (mgGameInProgress(a.listing) != mgGameInProgress(b.listing)) {
        // A running game and an open one never count as out of order against each other, whatever
        // the column, since the two groups are kept apart by where mgGameItemInsert puts them.
        return 0;
    }
    char first[NETGLUE_GAME_NAME_CHARS + 1], second[NETGLUE_GAME_NAME_CHARS + 1];
    switch (column) {
    case MG_GAME_COLUMN_PING:
        // A game that has not answered has ping -1 and so comes before the answered ones in
        // ascending order.
        return compareNumbers(a.ping, b.ping);
    case MG_GAME_COLUMN_PLAYERS:
        return compareNumbers(a.listing.advert.numPlayers, b.listing.advert.numPlayers);
    case MG_GAME_COLUMN_MAP:
        mgGameMapName(a.listing, first, sizeof first);
        mgGameMapName(b.listing, second, sizeof second);
        break;
    default:
        narrow(first, sizeof first, a.listing.gameName, NETGLUE_GAME_NAME_CHARS);
        narrow(second, sizeof second, b.listing.gameName, NETGLUE_GAME_NAME_CHARS);
        break;
    }
    return strcasecmp(first, second);
}

// Serves any list of MgGameEntry rows; the caller keeps the sort, which the heading is later drawn
// from.
void mgGameListSort(UicListWindow* list, MgGameSort* sort, int32_t column)
{
    // A second click on the same column reverses it, while another column starts ascending: ping
    // gives 1, ping again -1, then map 1. This has to be worked out before the old column is
    // overwritten.
    sort->order = column == sort->column ? -sort->order : 1;
    sort->column = column;
    sort->clickedAt = taskGameTime;
    sortColumn = sort->column;
    sortOrder = sort->order;
    uicListItemsSort(list, itemsCompare);
}

// Expects x from the left edge of the name column and gives -1 outside the sortable columns. The
// edges are tried from the right, so the first one at or before x is the answer: with pings, 210
// misses the map at 250 and meets players at 200.
int32_t mgGameColumnAt(int32_t x, bool pingColumn)
{
    const Columns c = columnsOf(pingColumn);
    for (int32_t column = MG_GAME_COLUMN_MAP; column >= MG_GAME_COLUMN_NAME; --column) {
        if ((pingColumn || column != MG_GAME_COLUMN_PING) && x >= c.at[column]) {
            // The status column cannot be sorted by, so with pings an x of 360 or more gives -1.
            return x < c.at[4] ? column : -1;
        }
    }
    return -1;
}

// Gives one label at most, the first that applies: a running game is not also marked for its
// version or password. -1 means no label and must not be used as an index into langStrings.
int32_t mgGameStatusKey(const GameListing& listing)
{
    if (mgGameInProgress(listing)) {
        return strInProgress;
    }
    if (!netglueVersionMatches(listing.advert.version)) {
        return strDiffVersion;
    }
    uint16_t password[NETGLUE_PASSWORD_CHARS];
    return mgGamePassword(listing, password, NETGLUE_PASSWORD_CHARS) >= 2 ? int32_t(strPasswordProtected) : -1;
}

ColorRGBA mgGameRowColor(const GameListing& listing, bool selected)
{
    if (mgGameInProgress(listing)) {
        return MG_IN_PROGRESS_COLOR;
    }
    if (!netglueVersionMatches(listing.advert.version)) {
        return MG_OTHER_VERSION_COLOR;
    }
    // Only an open game of the same version lights up when selected; the greys above win over the
    // selection.
    return selected ? MG_SELECTED_COLOR : MG_GAME_COLOR;
}

void mgListHeadingDraw(PrimRect* rect, const MgGameSort& sort, const MgHeading* headings, int32_t count)
{
    const int32_t blank = glfontWidth(" ");
    // A negative clickedAt means that no heading has been clicked, which keeps the flash from
    // showing when the screen opens.
    const bool flashing = sort.clickedAt >= 0.0f && taskGameTime - sort.clickedAt < MG_HEADING_FLASH;
    for (int32_t i = 0; i < count; ++i) {
        const MgHeading& heading = headings[i];
        const bool sorted = heading.column == sort.column;
        const int32_t x = rect->x0 + blank + heading.x;
        const char* text = langStrings[heading.key];
        glfontPrint(x, rect->y0, sorted && flashing ? MG_HEADING_FLASH_COLOR : MG_SELECTED_COLOR, text);
        if (sorted) {
            // The arrow follows the heading's text, whose width depends on the language.
            headingTriangle(x + glfontWidth(text) + blank, rect->y0, sort.order);
        }
    }
}

void mgGameHeadingDraw(PrimRect* rect, const MgGameSort& sort, bool pingColumn)
{
    const Columns c = columnsOf(pingColumn);
    // Only the heading moves; the rows and mgGameColumnAt keep the column's own edge.
    const int32_t shift = langLanguage == 3 || langLanguage == 4 ? MG_MAP_HEADING_SHIFT : 0;
    MgHeading headings[4];
    int32_t count = 0;
    headings[count++] = {MG_GAME_COLUMN_NAME, strGameNameHeading, c.at[MG_GAME_COLUMN_NAME]};
    if (pingColumn) {
        headings[count++] = {MG_GAME_COLUMN_PING, strGamePingHeading, c.at[MG_GAME_COLUMN_PING]};
    }
    headings[count++] = {MG_GAME_COLUMN_PLAYERS, strGameNumPlayerHeading, c.at[MG_GAME_COLUMN_PLAYERS]};
    headings[count++] = {MG_GAME_COLUMN_MAP, strGameMapHeading, c.at[MG_GAME_COLUMN_MAP] + shift};
    mgListHeadingDraw(rect, sort, headings, count);
}

void mgGameRowDraw(PrimRect* rect, const MgGameEntry& entry, bool selected, bool pingColumn)
{
    const Columns c = columnsOf(pingColumn);
    const int32_t x = rect->x0 + glfontWidth(" ");
    const ColorRGBA color = mgGameRowColor(entry.listing, selected);
    // Reused for the name, the numbers and the map in turn, so each text has to be printed before
    // the next is written.
    char text[NETGLUE_GAME_NAME_CHARS + 1];
    narrow(text, sizeof text, entry.listing.gameName, NETGLUE_GAME_NAME_CHARS);
    glfontPrint(x, rect->y0, color, text);
    if (pingColumn) {
        // Stays "?" until mgPingApply brings a reply.
        if (entry.ping < 0) {
            std::snprintf(text, sizeof text, "?");
        } else {
            std::snprintf(text, sizeof text, "%i", int(entry.ping));
        }
        // Right-aligned: the number ends one blank before the next column. With players at 200, a
        // text 16 wide and a blank of 4, it starts at 180.
        glfontPrint(x + c.at[MG_GAME_COLUMN_PLAYERS] - glfontWidth(text) - glfontWidth(" "), rect->y0, color, text);
    }
    std::snprintf(text, sizeof text, "%i", int(entry.listing.advert.numPlayers));
    glfontPrint(x + c.at[MG_GAME_COLUMN_MAP] - glfontWidth(text) - glfontWidth(" "), rect->y0, color, text);
    mgGameMapName(entry.listing, text, sizeof text);
    glfontPrint(x + c.at[MG_GAME_COLUMN_MAP], rect->y0, color, text);
    const int32_t status = mgGameStatusKey(entry.listing);
    if (status >= 0) {
        glfontPrint(x + c.at[4], rect->y0, color, langStrings[status]);
    }
}

// Gives the entry its row, or a null item when there is no window. The row keeps the entry's
// address, so it has to be removed before the entry is freed.
void mgGameItemInsert(UicListWindow* list, MgGameEntry* entry)
{
    if (list == nullptr) {
        entry->item = nullptr;
    } else if (mgGameInProgress(entry->listing)) {
        // Without UIC_ITEM_SELECTABLE a running game cannot be picked for joining. It also goes in
        // without UIC_LIST_AT_HEAD, while open games enter at the head and so stay above.
        entry->item = uicListItemInsert(list, reinterpret_cast<uintptr_t>(entry), 0, 0);
    } else {
        entry->item = uicListItemInsert(list, reinterpret_cast<uintptr_t>(entry), UIC_ITEM_SELECTABLE, UIC_LIST_AT_HEAD);
    }
}

// Applies one announcement to the list and, if one is open, to its window. Games are matched by
// name; adding a known one or changing or removing an unknown one is logged and otherwise ignored.
void mgGameListApply(uint16_t type, const GameListing& listing)
{
    char name[NETGLUE_GAME_NAME_CHARS + 1];
    narrow(name, sizeof name, listing.gameName, NETGLUE_GAME_NAME_CHARS);
    MgGameEntry* entry = entryNamed(listing.gameName);
    if (type == MG_EVENT_GAME_ADDED) {
        if (entry != nullptr) {
            boreaLogPrint("Warning: Game %s already present!\n", name);
            return;
        }
        entry = static_cast<MgGameEntry*>(memAlloc(sizeof(MgGameEntry), 0));
        *entry = {};
        entry->listing = listing;
        // No ping is known yet; drawing and sorting both rely on a negative value for that.
        entry->ping = -1;
        listAppend(&mgGameList, &entry->node, entry);
        mgGameItemInsert(mgGameWindow, entry);
    } else if (entry == nullptr) {
        boreaLogPrint(type == MG_EVENT_GAME_REMOVED ? "Warning: Told to remove game %s I can't find!\n"
                                                    : "Warning: Told to change game %s I can't find!\n",
                      name);
    } else if (type == MG_EVENT_GAME_REMOVED) {
        // The row goes first, as it points to the entry that is about to be freed.
        itemRemove(mgGameWindow, entry);
        listNodeFree(&entry->node);
    } else {
        // A game that starts or opens again moves to its group's end of the
        // window, so that open games stay above those in progress.
        const bool moved = mgGameInProgress(entry->listing) != mgGameInProgress(listing);
        // The old state must be compared before this line replaces it. The ping is kept, since
        // only the listing changes.
        entry->listing = listing;
        if (moved) {
            itemRemove(mgGameWindow, entry);
            mgGameItemInsert(mgGameWindow, entry);
        }
    }
}

void mgGameListFree()
{
    // The rows point to the entries, so they are removed before the objects are freed. The window
    // itself stays open and empty.
    if (mgGameWindow != nullptr) {
        uicListRemoveAll(mgGameWindow);
    }
    listFreeAllObjects(&mgGameList);
}

void mgGameListsFree()
{
    // Stopped before the list goes, so that no timed call keeps pinging the games of a lobby that
    // has been left.
    mgPingRoundStop();
    mgGameListFree();
    mgGameUsersFree();
    chatLinesFree(&mgGameChat);
}
