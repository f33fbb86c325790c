// Packet recording and playback.
//
// A lockstep game is decided by its starting state and its sync packets, so
// it is recorded by keeping every executed sync packet and played back by
// feeding them to the executor again.  Two kinds of recording:
//   - a recorded game (the in-game save): a saved game plus a packet file,
//     the saved game's name with ".pkts", of everything executed after the
//     save; a one-player game being recorded runs as a one-player network
//     game in which this machine is its own captain;
//   - a numbered recording (the command line's "/packetRecord"): a whole
//     network game from its start, in a file named after the level, the
//     number of human players and the local index, with the game
//     description at its head.
//
// Packet file layout (little-endian), a run of chunks:
//   u32 tag   "HEAD" (0x44414548) or "PACK" (0x4B434150), in file order
//   u32 size
//   size bytes: "HEAD" the 616-byte game description (first chunk, numbered
//   recordings only); "PACK" one executed sync packet, header included.
// Each append opens, writes and closes the file, so it is whole after every
// packet.
#include <cstdio>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "net/captain.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "universe/levelfile.h"
#include "universe/univtick.h"

namespace {

constexpr char PKTS_SUFFIX[] = ".pkts";
constexpr size_t PKTS_SUFFIX_LENGTH = sizeof PKTS_SUFFIX - 1;
constexpr uint32_t CHUNK_HEAD_BYTES = 8;

// Per game: cleared by netcmdRecordReset (game end).
struct NetcmdRecordState {
    int32_t recordPackets; // executed packets are appended
    int32_t numbered;      // a numbered recording runs
    int32_t active;        // a recording or playback runs (netcmdMenuRecordingActive)
    char savePath[FILE_NAME_CAPACITY];
    char packetPath[FILE_NAME_CAPACITY];
    // The numbered recording that goes on while a recorded game is also
    // written; empty when none.
    char secondPath[FILE_NAME_CAPACITY];
    // Playback: the stream, its file's name (for the damage message) and how
    // the name is opened.
    FILE* playback;
    char playbackPath[FILE_PATH_CAPACITY];
};
NetcmdRecordState rec;
// Per program: the saved-game writer.
NetcmdSaveGameFn saveGame;

// name + ".pkts" into out; false when it does not fit.
bool pktsName(char* out, size_t capacity, const char* name)
{
    const int written = std::snprintf(out, capacity, "%s%s", name, PKTS_SUFFIX);
    return written > 0 && size_t(written) < capacity;
}

void writeChunk(FILE* stream, uint32_t tag, const uint8_t* bytes, uint32_t size)
{
    uint8_t head[CHUNK_HEAD_BYTES];
    netcmdWrite32(head, tag);
    netcmdWrite32(head + 4, size);
    std::fwrite(head, 1, sizeof head, stream);
    std::fwrite(bytes, 1, size, stream);
}

[[noreturn]] void playbackDamaged()
{
    debugFatalExitf(__FILE__, __LINE__, "Bad packet recording in file %s", rec.playbackPath);
}

bool playbackOpen(const char* name, uint32_t flags)
{
    netcmdPlaybackClose();
    const char* full = fileFullPathBuild(name, flags);
    std::snprintf(rec.playbackPath, sizeof rec.playbackPath, "%s", full != nullptr ? full : name);
    rec.playback = fileDiskStreamOpen(name, flags, "rb");
    if (rec.playback == nullptr) {
        debugPrintf("\nCould not open packet recording %s", rec.playbackPath);
        return false;
    }
    return true;
}

} // namespace

// ---- reading ------------------------------------------------------------------

NetcmdChunk netcmdChunkRead(FILE* stream)
{
    uint8_t head[CHUNK_HEAD_BYTES];
    const size_t got = std::fread(head, 1, sizeof head, stream);
    if (got == 0) {
        return {NetcmdChunkKind::End, 0, nullptr};
    }
    if (got < sizeof head) {
        return {NetcmdChunkKind::Bad, 0, nullptr};
    }
    const uint32_t tag = lebytesU32(head);
    const uint32_t size = lebytesU32(head + 4);
    NetcmdChunkKind kind;
    if (tag == NETCMD_CHUNK_HEAD && size == NETGLUE_DESCRIPTION_BYTES) {
        kind = NetcmdChunkKind::Head;
    } else if (tag == NETCMD_CHUNK_PACK && size >= NETCMD_HEADER_SIZE && size <= NETCMD_RECORDED_PACKET_MAX) {
        kind = NetcmdChunkKind::Pack;
    } else {
        return {NetcmdChunkKind::Bad, 0, nullptr};
    }
    auto* bytes = static_cast<uint8_t*>(memAlloc(size, 0));
    if (std::fread(bytes, 1, size, stream) != size) {
        memRelease(bytes);
        return {NetcmdChunkKind::Bad, 0, nullptr};
    }
    return {kind, size, bytes};
}

uint8_t* netcmdPlaybackNextPacket(uint32_t* size)
{
    *size = 0;
    if (rec.playback == nullptr) {
        return nullptr;
    }
    for (;;) {
        const NetcmdChunk chunk = netcmdChunkRead(rec.playback);
        switch (chunk.kind) {
        case NetcmdChunkKind::End: return nullptr;
        case NetcmdChunkKind::Head: memRelease(chunk.bytes); continue;
        case NetcmdChunkKind::Pack: *size = chunk.size; return chunk.bytes;
        case NetcmdChunkKind::Bad: playbackDamaged();
        }
    }
}

bool netcmdPlaybackReadHeader()
{
    if (rec.playback == nullptr) {
        return false;
    }
    const long start = std::ftell(rec.playback);
    uint8_t head[CHUNK_HEAD_BYTES];
    if (std::fread(head, 1, sizeof head, rec.playback) != sizeof head || lebytesU32(head) != NETCMD_CHUNK_HEAD) {
        // Not a "HEAD": left for the packet reader.
        std::fseek(rec.playback, start, SEEK_SET);
        return true;
    }
    std::fseek(rec.playback, start, SEEK_SET);
    const NetcmdChunk chunk = netcmdChunkRead(rec.playback);
    if (chunk.kind != NetcmdChunkKind::Head) {
        if (chunk.bytes != nullptr) {
            memRelease(chunk.bytes);
        }
        return false;
    }
    netglueDescriptionDecode(chunk.bytes, &gameDescription);
    memRelease(chunk.bytes);
    return true;
}

void netcmdPlaybackSetName(const char* name)
{
    std::snprintf(rec.savePath, sizeof rec.savePath, "%s", name);
    if (!pktsName(rec.packetPath, sizeof rec.packetPath, name)) {
        rec.packetPath[0] = '\0';
    }
}

void netcmdPlaybackStart()
{
    rec.active = 1;
    netPlayback = 1;
    if (rec.packetPath[0] == '\0' || !playbackOpen(rec.packetPath, 0)) {
        // Nothing to play: the universe waits at its first packet.
        rec.playback = nullptr;
    }
    netcmdNetlogOpen();
}

bool netcmdPlaybackStartNumbered(const char* name, int32_t* playerCount, int32_t* localIndex)
{
    const size_t length = std::strlen(name);
    // "...<players>_<index>.pkts": one digit each.
    if (length < PKTS_SUFFIX_LENGTH + 3 || std::strcmp(name + length - PKTS_SUFFIX_LENGTH, PKTS_SUFFIX) != 0) {
        debugPrintf("\nThe packet recording %s is not named <level><players>_<index>.pkts", name);
        return false;
    }
    const char players = name[length - PKTS_SUFFIX_LENGTH - 3];
    const char index = name[length - PKTS_SUFFIX_LENGTH - 1];
    if (players < '1' || players > '8' || index < '0' || index >= players) {
        debugPrintf("\nThe packet recording %s is not named <level><players>_<index>.pkts", name);
        return false;
    }
    if (!playbackOpen(name, FILE_LITERAL_PATH)) {
        return false;
    }
    if (!netcmdPlaybackReadHeader()) {
        netcmdPlaybackClose();
        playbackDamaged();
    }
    netPlayback = 1;
    rec.active = 1;
    captainDisabled = 1;
    *playerCount = players - '0';
    *localIndex = index - '0';
    netMyPlayerIndex = index - '0';
    return true;
}

void netcmdPlaybackClose()
{
    if (rec.playback != nullptr) {
        std::fclose(rec.playback);
        rec.playback = nullptr;
    }
}

// ---- recording ----------------------------------------------------------------

void netcmdRecordAppendPacket(const uint8_t* packet, uint32_t size, const char* path)
{
    FILE* stream = fileDiskStreamOpen(path, 0, "ab");
    if (stream == nullptr) {
        return; // that chunk is lost
    }
    writeChunk(stream, NETCMD_CHUNK_PACK, packet, size);
    std::fclose(stream);
}

void netcmdRecordPacket(const uint8_t* packet, uint32_t size)
{
    netcmdRecordAppendPacket(packet, size, rec.packetPath);
}

void netcmdRecordExecuted(const uint8_t* packet, uint32_t size)
{
    if (!rec.recordPackets) {
        return;
    }
    if (rec.secondPath[0] != '\0') {
        netcmdRecordAppendPacket(packet, size, rec.secondPath);
    }
    netcmdRecordPacket(packet, size);
}

void netcmdRecordSetName(const char* name)
{
    if (rec.numbered) {
        std::memcpy(rec.secondPath, rec.packetPath, sizeof rec.secondPath);
    } else if (rec.recordPackets) {
        return; // a recorded game already runs
    }
    char packets[FILE_NAME_CAPACITY];
    if (!pktsName(packets, sizeof packets, name)) {
        netcmdShowMessage(langStrings[strErrorInSaveGameName]);
        return;
    }
    std::snprintf(rec.savePath, sizeof rec.savePath, "%s", name);
    std::memcpy(rec.packetPath, packets, sizeof rec.packetPath);
    univRecordingRequest = 1;
}

void netcmdRecordStart()
{
    CALL_TRACE();
    if (rec.savePath[0] == '\0' || saveGame == nullptr) {
        netcmdShowMessage(langStrings[strErrorInSaveGameName]);
        return;
    }
    fileRemove(rec.packetPath);
    fileRemove(rec.savePath);
    if (!saveGame(rec.savePath)) {
        netcmdShowMessage(langStrings[strErrorInSaveGameName]);
        return;
    }
    netcmdShowMessage(langStrings[strRecordingGame]);
    rec.active = 1;
    rec.recordPackets = 1;
    netRecording = 1;
    if (!netMultiplayerGame) {
        netPlayerCount = 1;
        netcmdRecordingOnePlayer = 1;
        netCaptainIndex = 0;
        netcmdSyncSource = 0;
        netMyPlayerIndex = 0;
        netcmdNetlogOpen();
    }
}

void netcmdRecordSaveHookSet(NetcmdSaveGameFn save)
{
    saveGame = save;
}

void netcmdRecordStop()
{
    rec.recordPackets = 0;
    rec.active = 0;
}

void netcmdRecordWriteHeader()
{
    fileRemove(rec.packetPath);
    FILE* stream = fileDiskStreamOpen(rec.packetPath, 0, "wb");
    if (stream == nullptr) {
        debugPrintf("\nCould not start the packet recording %s", rec.packetPath);
        return;
    }
    // The game's password stays out of the recording.
    GameDescription description = gameDescription;
    std::memset(description.password, 0, sizeof description.password);
    uint8_t bytes[NETGLUE_DESCRIPTION_BYTES];
    netglueDescriptionEncode(description, bytes);
    writeChunk(stream, NETCMD_CHUNK_HEAD, bytes, sizeof bytes);
    std::fclose(stream);
}

void netcmdRecordNumberedName()
{
    char pattern[sizeof gameDescription.scenarioFile + 1];
    std::snprintf(pattern, sizeof pattern, "%.*s", int(sizeof gameDescription.scenarioFile),
                  gameDescription.scenarioFile);
    // The level's file name, without its folder and ".level"; the pattern
    // comes from the captain's description and is never used as a format.
    char directory[FILE_NAME_CAPACITY], level[FILE_NAME_CAPACITY];
    if (!levelMultiplayerPaths(pattern, gameDescription.numPlayers, directory, sizeof directory, level, sizeof level) ||
        netMyPlayerIndex < 0 || netMyPlayerIndex > 9) {
        debugPrintf("\nNo packet recording: the level name \"%s\" does not fit", pattern);
        return;
    }
    const size_t stem = std::strlen(level) - std::strlen(".level");
    const int written = std::snprintf(rec.packetPath, sizeof rec.packetPath, "%.*s_%c%s", int(stem), level,
                                      char('0' + netMyPlayerIndex), PKTS_SUFFIX);
    if (written < 0 || size_t(written) >= sizeof rec.packetPath) {
        rec.packetPath[0] = '\0';
        return;
    }
    rec.numbered = 1;
    rec.recordPackets = 1;
    rec.secondPath[0] = '\0';
    netcmdRecordWriteHeader();
}

// ---- state --------------------------------------------------------------------

int32_t netcmdMenuRecordingActive()
{
    return rec.active;
}

void netcmdRecordReset()
{
    netcmdPlaybackClose();
    rec = NetcmdRecordState{};
}
