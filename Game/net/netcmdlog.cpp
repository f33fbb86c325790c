// The network log: a trace of the sync data of every executed packet.
//
// Text mode, one line per packet:
//   "Packet:%d Rand:%d Checksum:%f %d CDET:%d\n"
//   packet number (low 16 bits), random value, universe checksum, objects
//   summed, player checksum.
// Binary mode, per packet and in this order, little-endian records that each
// start with their u32 tag:
//   the universe checksum's ship records ('SSSS', 'SRSR', 'SDSD', 'SMSM');
//   'CDET' (28) per human player: u32 unit count, u32 resource units, u32
//          CRC-32 of the per-type counts, u32 CRC-32 of their first 36 bytes,
//          u32 researched bits, u32 research word;
//   'BOUN' (12): u8 bounty level of players 0-7;
//   'PPPP' (24): u16 packet number, u16 random value, f32 universe checksum,
//          s32 player checksum, u16 objects, u16 zero, u32 universe frame.
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/file.h"
#include "net/netcmd.h"
#include "universe/univ.h"
#include "universe/univstats.h"

namespace {

constexpr char NETLOG_DEFAULT_NAME[] = "netlog.txt";
constexpr uint32_t TAG_CDET = 0x54454443; // "CDET"
constexpr uint32_t TAG_BOUN = 0x4E554F42; // "BOUN"
constexpr uint32_t TAG_PPPP = 0x50505050; // "PPPP"
enum : int32_t { NETLOG_OFF = 0, NETLOG_TEXT = 1, NETLOG_BINARY = 2 };

// Per program: the command line's settings.
int32_t netlogMode;
char netlogPath[FILE_PATH_CAPACITY];
// Per game: the open log.
FILE* netlogStream;

void netlogWrite(const uint8_t* bytes, size_t size)
{
    std::fwrite(bytes, 1, size, netlogStream);
}

} // namespace

void netcmdNetlogConfigure(int32_t mode, const char* path)
{
    netlogMode = mode;
    std::snprintf(netlogPath, sizeof netlogPath, "%s", path != nullptr ? path : "");
}

void netcmdNetlogOpen()
{
    netcmdSyncErrorsReset();
    netcmdNetlogClose();
    if (netlogMode == NETLOG_OFF) {
        return;
    }
    const char* mode = netlogMode == NETLOG_BINARY ? "wb" : "w";
    netlogStream = netlogPath[0] != '\0' ? fileDiskStreamOpen(netlogPath, FILE_LITERAL_PATH, mode)
                                         : fileDiskStreamOpen(NETLOG_DEFAULT_NAME, 0, mode);
    if (netlogStream == nullptr) {
        debugPrintf("\nThe network log %s could not be opened", netlogPath[0] ? netlogPath : NETLOG_DEFAULT_NAME);
        return;
    }
    if (netlogMode == NETLOG_BINARY) {
        univSyncLogFile = netlogStream;
    }
}

void netcmdNetlogClose()
{
    if (netlogStream == nullptr) {
        return;
    }
    if (univSyncLogFile == netlogStream) {
        univSyncLogFile = nullptr;
    }
    std::fclose(netlogStream);
    netlogStream = nullptr;
}

FILE* netcmdNetlogBinary()
{
    return netlogStream != nullptr && netlogMode == NETLOG_BINARY ? netlogStream : nullptr;
}

void netcmdNetlogWrite(uint32_t number, const NetcmdSyncEntry& entry, int32_t objects)
{
    if (netlogStream == nullptr) {
        return;
    }
    if (netlogMode != NETLOG_BINARY) {
        std::fprintf(netlogStream, "Packet:%d Rand:%d Checksum:%f %d CDET:%d\n", int32_t(number & 0xFFFFu),
                     int32_t(entry.random), double(entry.checksum), objects, entry.players);
        return;
    }
    uint8_t record[24];
    netcmdWrite32(record, TAG_PPPP);
    netcmdWrite16(record + 4, uint16_t(number));
    netcmdWrite16(record + 6, entry.random);
    uint32_t checksumBits;
    std::memcpy(&checksumBits, &entry.checksum, 4);
    netcmdWrite32(record + 8, checksumBits);
    netcmdWrite32(record + 12, uint32_t(entry.players));
    netcmdWrite16(record + 16, uint16_t(objects));
    netcmdWrite16(record + 18, 0);
    netcmdWrite32(record + 20, universe.frame);
    netlogWrite(record, sizeof record);
}

void netcmdNetlogPlayerRecord(uint32_t units, uint32_t resources, uint32_t countsCrc, uint32_t firstCrc,
                              uint32_t researched, uint32_t researchWord)
{
    if (netcmdNetlogBinary() == nullptr) {
        return;
    }
    uint8_t record[28];
    const uint32_t words[7] = {TAG_CDET, units, resources, countsCrc, firstCrc, researched, researchWord};
    for (int i = 0; i < 7; i++) {
        netcmdWrite32(record + 4 * i, words[i]);
    }
    netlogWrite(record, sizeof record);
}

void netcmdNetlogBountyRecord(const uint8_t levels[NETCMD_MAX_PLAYERS])
{
    if (netcmdNetlogBinary() == nullptr) {
        return;
    }
    uint8_t record[12];
    netcmdWrite32(record, TAG_BOUN);
    std::memcpy(record + 4, levels, NETCMD_MAX_PLAYERS);
    netlogWrite(record, sizeof record);
}
