// The internet lobby queue's records of games and game set-ups: pings,
// player rows, game chat, the game list's objects, and the end of a set-up
// by dissolution or a kick.
#include "Win32/borea.h"
#include "core/lang.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"

#include <cstring>
#include <iterator>

namespace {

// Accepts a record only when its size is exactly that of the type; on false the record is left
// untouched. The copy also spares the byte buffer from having to be aligned for Record.
template <typename Record>
bool take(const uint8_t* bytes, uint32_t size, Record* record)
{
    if (size != sizeof(Record)) {
        return false;
    }
    std::memcpy(record, bytes, sizeof(Record));
    return true;
}

// Dissolved or kicked: back to the room with a message.
void setupEnded(int32_t key)
{
    // The set-up's state is dropped before the room is shown, so no screen still finds
    // mgInGameSetup set. The message comes last, to lie over the new screen.
    netglueCurrentGameClear();
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    mgShowScreen(MG_CHANNEL_CHAT, MG_MODE_REPLACE);
    mgShowMessageBox(langStrings[key]);
}

} // namespace

// True means that the type belongs here, not that the record was used: one of the wrong size is
// dropped and still gives true. False leaves the record to other handlers.
bool mgGamesEventApply(const uint8_t* bytes, uint32_t size)
{
    uint16_t type;
    // The type is the first two bytes of every record, so the caller must pass at least that many.
    std::memcpy(&type, bytes, sizeof type);
    MgEventRow row;
    MgEventChat chat;
    MgEventPing ping;
    MgEventGame game;
    MgEventPlain plain;
    switch (type) {
    case MG_EVENT_PING:
        if (take(bytes, size, &ping)) {
            mgPingApply(ping);
        }
        return true;
    case MG_EVENT_PLAYER_ROW:
        if (take(bytes, size, &row)) {
            // The end is forced here, so that a name filling its whole array can be used as a C
            // string.
            row.name[sizeof row.name - 1] = '\0';
            mgPlayerRowApply(row);
        }
        return true;
    case MG_EVENT_GAME_CHAT:
        if (take(bytes, size, &chat)) {
            chat.text[sizeof chat.text - 1] = '\0';
            mgGameChatApply(chat);
        }
        return true;
    case MG_EVENT_GAME_ADDED:
    case MG_EVENT_GAME_REMOVED:
    case MG_EVENT_GAME_CHANGED:
        if (take(bytes, size, &game)) {
            // Each text must end within its array, even if it arrived full. Added, changed and
            // removed games go through the same cut, so a name that fills the array still compares
            // equal in entryNamed.
            game.listing.gameName[NETGLUE_GAME_NAME_CHARS - 1] = 0;
            game.listing.advert.tail[std::size(game.listing.advert.tail) - 1] = 0;
            game.listing.advert.version[sizeof game.listing.advert.version - 1] = '\0';
            mgGameListApply(type, game.listing);
        }
        return true;
    case MG_EVENT_DISSOLVED:
        if (take(bytes, size, &plain)) {
            setupEnded(strCaptainDisolvedGame);
        }
        return true;
    case MG_EVENT_KICKED:
        if (take(bytes, size, &plain)) {
            // Only a kick resets the game in borea here; a dissolved one goes straight to
            // setupEnded. The record in both cases serves only for its size check.
            boreaResetGame();
            setupEnded(strCommandKickPlayer);
        }
        return true;
    default:
        return false;
    }
}
