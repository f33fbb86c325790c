// Addresses, the game advert and listing, the valid versions and the UTF-16
// texts of the description's records.
//
// The advert's wire form (little-endian; at most 160 bytes):
//   0  12  the creator's address as the glue knows it
//   12 12  the creator's own local address
//   24 16  version text, zero-padded
//   40 1   any player behind a firewall; 41 3 zero
//   44 8   the creator's game session key
//   52 2   the description's flags word
//   54 1   human players
//   55 1   the tail's byte length
//   56 ..  the password, then the scenario display name, UTF-16, each 0-ended
// A listing is the game name (UTF-16[32]) followed by the advert's 160 bytes.
#include "Win32/borea.h"
#include "core/lebytes.h"
#include "net/netcmd.h"
#include "net/netglue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

GameListing lanGameListing;

// Per session: the directory's list of valid versions.
static std::mutex netglueVersionsMutex;
static std::string netglueValidVersions;
// Tells a list that has arrived from none at all, which an empty text could not: after an empty
// list has been set, a named version is refused, while with no list every version passes.
static bool netglueVersionsHeld;

bool netglueAddressSame(const NetAddress& a, const NetAddress& b)
{
    if (std::memcmp(a.bytes, b.bytes, 4) != 0) {
        return false;
    }
    // Bytes 4 and 5 count only in IPX mode, where they finish the six-byte node; a TCP/IP address
    // is already decided by its first four.
    return netUseTcpIp != 0 || (a.bytes[4] == b.bytes[4] && a.bytes[5] == b.bytes[5]);
}

void netglueAddressText(char* out, size_t capacity, const NetAddress& address)
{
    const uint8_t* b = address.bytes;
    if (netUseTcpIp) {
        uint32_t ip;
        std::memcpy(&ip, b, 4);
        std::snprintf(out, capacity, "(IP:%x Port:%d)", unsigned(ip), int(netAddressPort(address)));
    } else {
        std::snprintf(out, capacity, "(Ether:%x,%x,%x,%x,%x,%x Port:%x)", b[0], b[1], b[2], b[3], b[4], b[5],
                      unsigned(netAddressPort(address)));
    }
}

// ---- UTF-16 texts -------------------------------------------------------------

size_t netglueWideLength(const uint16_t* text, size_t capacity)
{
    size_t length = 0;
    // The bound is tested before the character, so a field without a 0 is not read past its end
    // and gives capacity itself.
    while (length < capacity && text[length] != 0) {
        ++length;
    }
    return length;
}

void netglueWideCopy(uint16_t* out, size_t capacity, const uint16_t* text)
{
    // One place stays free for the 0: 32 characters without a 0 in a field of 32 are cut to 31.
    // The capacity must be at least 1, since capacity - 1 would wrap at 0.
    const size_t length = std::min(netglueWideLength(text, capacity), capacity - 1);
    // The move allows text and out to overlap, so a field can be copied onto itself.
    std::memmove(out, text, length * 2);
    std::fill(out + length, out + capacity, uint16_t(0));
}

void netglueWiden(uint16_t* out, size_t capacity, const char* text)
{
    size_t i = 0;
    for (; i + 1 < capacity && text[i] != '\0'; ++i) {
        // The cast prevents sign extension where char is signed: byte 0xE9 becomes 0x00E9, not
        // 0xFFE9.
        out[i] = uint8_t(text[i]);
    }
    std::fill(out + i, out + capacity, uint16_t(0));
}

// ---- the advert -----------------------------------------------------------

void netglueBuildGameAdvert(GameAdvert* advert)
{
    GameDescription& d = gameDescription;
    *advert = {};
    advert->creator = netglueMyAddress;
    boreaGetMyAddress(&advert->creatorLocal);
    std::memcpy(advert->version, NETGLUE_VERSION, sizeof NETGLUE_VERSION);
    uint8_t firewalled = 0;
    // The second bound keeps the loop inside the eight rows even if numPlayers holds more.
    for (int32_t row = 0; row < d.numPlayers && row < NETGLUE_MAX_ROWS; ++row) {
        firewalled |= d.playerRows[row].behindFirewall != 0 ? 1 : 0;
    }
    // This changes the shared description, and no lock is taken here, so the caller has to hold
    // netglueDescriptionMutex while a session runs.
    d.anyBehindFirewall = firewalled;
    advert->anyBehindFirewall = firewalled;
    // Without a key the field keeps the zeros of the reset above.
    if (const uint8_t* key = boreaGetGameKey()) {
        std::memcpy(advert->gameKey, key, sizeof advert->gameKey);
    }
    advert->flag = d.flag;
    advert->numPlayers = uint8_t(d.numPlayers);
    // Both strings with their 0 characters: 20 + 32 characters fit the 52 of the tail.
    uint16_t* at = advert->tail;
    // Without the password bit the first text is just its 0, so the scenario name is always the
    // second text of the tail.
    if ((d.flag & GAME_PASSWORD_PROTECTED) != 0) {
        const size_t length = netglueWideLength(d.password, NETGLUE_PASSWORD_CHARS - 1);
        std::memcpy(at, d.password, length * 2);
        at += length;
    }
    *at++ = 0;
    uint16_t scenario[sizeof d.scenarioName];
    netglueWiden(scenario, sizeof d.scenarioName, d.scenarioName);
    const size_t length = netglueWideLength(scenario, sizeof d.scenarioName - 1);
    std::memcpy(at, scenario, length * 2);
    at += length;
    *at++ = 0;
    // Counts bytes, both 0 characters included: password "abc" and scenario "Delta" give 3 + 1 + 5
    // + 1 = 10 characters, 20 bytes. The most is 104, which fits the byte.
    advert->tailBytes = uint8_t((at - advert->tail) * 2);
}

void netglueListingEncode(const GameListing& listing, uint8_t* out)
{
    // The caller provides 224 bytes. The loop moves out past the 64 of the name, so the offsets
    // below count from the start of the advert.
    for (uint16_t c : listing.gameName) {
        netcmdWrite16(out, c);
        out += 2;
    }
    const GameAdvert& a = listing.advert;
    std::memcpy(out, a.creator.bytes, 12);
    std::memcpy(out + 12, a.creatorLocal.bytes, 12);
    std::memcpy(out + 24, a.version, sizeof a.version);
    out[40] = a.anyBehindFirewall;
    std::memset(out + 41, 0, 3);
    std::memcpy(out + 44, a.gameKey, sizeof a.gameKey);
    netcmdWrite16(out + 52, a.flag);
    out[54] = a.numPlayers;
    out[55] = a.tailBytes;
    uint8_t* at = out + NETGLUE_ADVERT_HEAD_BYTES;
    for (uint16_t c : a.tail) {
        netcmdWrite16(at, c);
        at += 2;
    }
}

// Reads 224 bytes without a size to check, so the caller must make sure that many are there.
void netglueListingDecode(const uint8_t* in, GameListing* listing)
{
    *listing = {};
    for (uint16_t& c : listing->gameName) {
        c = lebytesU16(in);
        in += 2;
    }
    listing->gameName[NETGLUE_GAME_NAME_CHARS - 1] = 0;
    GameAdvert& a = listing->advert;
    std::memcpy(a.creator.bytes, in, 12);
    std::memcpy(a.creatorLocal.bytes, in + 12, 12);
    std::memcpy(a.version, in + 24, sizeof a.version);
    a.version[sizeof a.version - 1] = '\0';
    a.anyBehindFirewall = in[40];
    std::memcpy(a.gameKey, in + 44, sizeof a.gameKey);
    a.flag = lebytesU16(in + 52);
    a.numPlayers = in[54];
    // A received length of 200 becomes 104, the size of the tail, so later readers can rely on it
    // as a bound.
    a.tailBytes = uint8_t(std::min<size_t>(in[55], sizeof a.tail));
    const uint8_t* at = in + NETGLUE_ADVERT_HEAD_BYTES;
    for (uint16_t& c : a.tail) {
        c = lebytesU16(at);
        at += 2;
    }
    a.tail[std::size(a.tail) - 1] = 0;
}

// ---- versions ---------------------------------------------------------------

static bool netglueSameIgnoringCase(const char* a, size_t aLength, const char* b)
{
    const size_t bLength = std::strlen(b);
    if (aLength != bLength) {
        return false;
    }
    for (size_t i = 0; i < aLength; ++i) {
        // tolower is undefined for negative values other than EOF, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int32_t netglueVersionMatches(const char* version)
{
    return netglueSameIgnoringCase(NETGLUE_VERSION, std::strlen(NETGLUE_VERSION), version) ? 1 : 0;
}

void netglueValidVersionsSet(const char* text)
{
    std::lock_guard<std::mutex> lock(netglueVersionsMutex);
    netglueValidVersions = text;
    netglueVersionsHeld = true;
}

void netglueValidVersionsClear()
{
    std::lock_guard<std::mutex> lock(netglueVersionsMutex);
    netglueValidVersions.clear();
    netglueVersionsHeld = false;
}

int32_t netglueVersionListed(const char* version)
{
    std::lock_guard<std::mutex> lock(netglueVersionsMutex);
    const std::string& list = netglueValidVersions;
    size_t start = 0;
    // With "A1\r\nB2" (6 characters) start goes 0, 4, 8 and the loop ends. The test includes
    // equality, so an empty list or the end after a last CR LF is compared once as an empty line.
    while (start <= list.size()) {
        size_t end = list.find("\r\n", start);
        if (end == std::string::npos) {
            end = list.size();
        }
        if (netglueSameIgnoringCase(list.data() + start, end - start, version)) {
            return 1;
        }
        start = end + 2;
    }
    return 0;
}

int32_t netglueVersionValid(const char* version)
{
    {
        // The inner block releases the mutex before netglueVersionListed locks it again;
        // std::mutex is not recursive, so holding it across the call could deadlock.
        std::lock_guard<std::mutex> lock(netglueVersionsMutex);
        if (!netglueVersionsHeld) {
            return 1;
        }
    }
    return netglueVersionListed(version);
}
