// Automatic map download: listing, sending and receiving a level's loose files.
#include "net/autodownloadmap.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Win32/borealog.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/msgqueue.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "platform/paths.h"
#include "universe/levelfile.h"

namespace {

// Copies a level's loose files from player 0 to the other players. The sender sets the level,
// lists the files in its folders and broadcasts each as one packet holding head, path and
// contents. On the receiving side, autodownloadmapPacketReceived checks a packet and queues it,
// and the main thread's polls write the files to disk and count them against the total each packet
// carries. The queue is the only thing the two threads share, and it is used under its lock.
// Setting the level must come before listing, and listing before sending.
constexpr char ADM_ROOT[] = "Multiplayer\\";
constexpr int32_t ADM_ROWS_STEP = 20;
// Room for a few whole files between two polls of the main thread.
constexpr uint32_t ADM_QUEUE_BYTES = 8 * (AUTODOWNLOADMAP_FILE_MAX + AUTODOWNLOADMAP_HEAD_SIZE + 2 * 100);

// One file to send. The directory keeps its closing backslash, so directory and name are joined
// without a separator. The size is the one found when listing, and it limits how much is read
// later.
struct AdmRow {
    char directory[AUTODOWNLOADMAP_NAME];
    char name[AUTODOWNLOADMAP_NAME];
    uint32_t size;
};

// Per level load: from autodownloadmapSetLevel to the game's end.
struct AdmState {
    char levelName[AUTODOWNLOADMAP_NAME];
    char levelDirectory[AUTODOWNLOADMAP_NAME];
    int32_t players, lowest, highest;
    int32_t needDownload;
    // sent counts rows already broadcast. received and announced belong to the receiving side, and
    // announced stays 0 until a first packet has been taken from the queue.
    int32_t sent, received, announced;
    AdmRow* rows; // game heap, grown ADM_ROWS_STEP rows at a time
    int32_t rowCount, rowCapacity;
    uint32_t overflowsSeen;
    char status[AUTODOWNLOADMAP_NAME];
};
AdmState adm;
// Per program: packets from the glue's thread to the main thread.
MsgQueue admQueue;
// Guards every use of the queue, which exists only between autodownloadmapInit and
// autodownloadmapFree.
bool admQueueMade;

// The folder of one player count's variant ("MultiPlayer\<level>\"), and
// its level file; false when the pattern is refused.
bool admLevelPaths(const char* pattern, int32_t players, char* directory, char* file)
{
    return levelMultiplayerPaths(pattern, players, directory, AUTODOWNLOADMAP_NAME, file, AUTODOWNLOADMAP_NAME);
}

void admRowAdd(const char* directory, const char* name, uint32_t size)
{
    // The first call finds 0 of 0 and makes room for 20 rows, the 21st row makes it 40. Growing
    // may move the array, so no reference to a row may be held across this call.
    if (adm.rowCount == adm.rowCapacity) {
        adm.rowCapacity += ADM_ROWS_STEP;
        adm.rows = static_cast<AdmRow*>(memResize(adm.rows, sizeof(AdmRow) * size_t(adm.rowCapacity), 0));
    }
    AdmRow& row = adm.rows[adm.rowCount++];
    std::snprintf(row.directory, sizeof row.directory, "%s", directory);
    std::snprintf(row.name, sizeof row.name, "%s", name);
    row.size = size;
}

void admListDirectory(const char* directory)
{
    char disk[FILE_PATH_CAPACITY * 2];
    std::vector<PlatDirEntry> entries;
    // A folder that is not on the disk simply adds no rows.
    if (!fileDiskPathGet(directory, 0, disk, sizeof disk) || !platDirList(disk, entries)) {
        return;
    }
    for (const PlatDirEntry& entry : entries) {
        const char* name = entry.name.c_str();
        // Left out are subfolders, names starting with a dot, names containing .mdb in upper or
        // lower case, and files whose joined path would not fit a name buffer with its closing
        // zero.
        if (entry.directory || name[0] == '.' || strcasestr(name, ".mdb") != nullptr ||
            std::strlen(directory) + entry.name.size() >= AUTODOWNLOADMAP_NAME) {
            continue;
        }
        char path[FILE_PATH_CAPACITY * 2 + AUTODOWNLOADMAP_NAME];
        std::snprintf(path, sizeof path, "%s/%s", disk, name);
        const PlatFileInfo info = platFileInfo(path);
        // Empty files are not listed, nor are those above the limit that the receiver's parser
        // also enforces.
        if (info.exists && !info.directory && info.size >= 1 && info.size <= AUTODOWNLOADMAP_FILE_MAX) {
            admRowAdd(directory, name, uint32_t(info.size));
        }
    }
}

// Reads a listed file from the disk (never from the archives) into a packet.
uint8_t* admPacketBuild(const AdmRow& row, uint32_t* packetSize)
{
    char path[2 * AUTODOWNLOADMAP_NAME];
    std::snprintf(path, sizeof path, "%s%s", row.directory, row.name);
    // Counts the closing zero, which travels with the path and which the parser insists on
    // finding.
    const uint32_t pathBytes = uint32_t(std::strlen(path)) + 1;
    auto* packet = static_cast<uint8_t*>(memAlloc(AUTODOWNLOADMAP_HEAD_SIZE + pathBytes + row.size, 0));
    std::memset(packet, 0, AUTODOWNLOADMAP_HEAD_SIZE);
    std::memcpy(packet + AUTODOWNLOADMAP_HEAD_SIZE, path, pathBytes);
    uint32_t got = 0;
    if (FILE* stream = fileDiskStreamOpen(path, 0, "rb")) {
        // A file that has shrunk or cannot be opened gives a smaller count or 0. The head then
        // carries that count, so packet and contents still agree; the read never goes past the
        // room allocated from the listed size.
        got = uint32_t(std::fread(packet + AUTODOWNLOADMAP_HEAD_SIZE + pathBytes, 1, row.size, stream));
        std::fclose(stream);
    }
    NetPacketHeader header{};
    header.type = NETCMD_PKT_MAP_FILE;
    header.sender = uint16_t(netMyPlayerIndex);
    header.number = got;
    header.commandCount = uint16_t(pathBytes);
    netcmdHeaderWrite(packet, header);
    // Every packet carries the total number of files, so the receiver learns it from whichever
    // arrives first.
    netcmdWrite16(packet + 24, uint16_t(adm.rowCount));
    *packetSize = AUTODOWNLOADMAP_HEAD_SIZE + pathBytes + got;
    return packet;
}

// Writes one received file under the data folder.  A file of the archives
// is never replaced by a loose copy from another machine.
void admFileWrite(const AutodownloadmapFile& file)
{
    if (fileInArchive(file.path)) {
        boreaLogPrint("autodownloadmap: WARNING refused file %s: it is one of the game's own\n", file.path);
        return;
    }
    char directory[FILE_NAME_CAPACITY];
    // The parser accepts only paths that begin with the root folder and its backslash, so the
    // search always finds one. "Multiplayer\Foo\a.dat" gives the folder "Multiplayer\Foo".
    const size_t folder = size_t(std::strrchr(file.path, '\\') - file.path);
    std::snprintf(directory, sizeof directory, "%.*s", int(folder), file.path);
    char disk[FILE_PATH_CAPACITY * 2];
    if (fileDiskPathGet(directory, 0, disk, sizeof disk)) {
        platDirCreate(disk);
    }
    FILE* stream = fileDiskStreamOpen(file.path, 0, "wb");
    if (stream == nullptr) {
        boreaLogPrint("autodownloadmap: WARNING could not open file %s for writing\n", file.path);
        return;
    }
    const size_t wrote = std::fwrite(file.bytes, 1, file.size, stream);
    // Closing comes first in the test because buffered bytes may reach the disk only then, so a
    // full disk can show up here rather than in the write.
    if (std::fclose(stream) != 0 || wrote != file.size) {
        boreaLogPrint("autodownloadmap: ERROR tried to write %d bytes only wrote %d bytes to file %s\n",
                      int32_t(file.size), int32_t(wrote), file.path);
    }
}

// Main thread: writes every queued file.  A file lost to a full queue counts
// as received, so that the load goes on and fails on what is missing rather
// than wait for ever.
void admReceivePending()
{
    if (!admQueueMade) {
        return;
    }
    // Held through the whole loop, as the parsed path and bytes point into the queued record while
    // the file is being written.
    msgQueueLock(&admQueue);
    while (admQueue.recordCount > 0) {
        const uint8_t* data = nullptr;
        const uint32_t size = msgQueueGet(&admQueue, &data);
        AutodownloadmapFile file;
        if (data != nullptr && autodownloadmapPacketParse(data, size, &file)) {
            admFileWrite(file);
            // Counted even when admFileWrite refused the file or could not write it; otherwise the
            // total would never be reached.
            adm.received++;
            adm.announced = file.fileCount;
        }
    }
    // Adds only the losses since the last poll: with 3 overflows now and 1 already seen, received
    // goes up by 2.
    adm.received += int32_t(admQueue.overflowCount - adm.overflowsSeen);
    adm.overflowsSeen = admQueue.overflowCount;
    msgQueueUnlock(&admQueue);
}

} // namespace

bool autodownloadmapPacketParse(const uint8_t* packet, uint32_t size, AutodownloadmapFile* file)
{
    if (size < AUTODOWNLOADMAP_HEAD_SIZE) {
        return false;
    }
    const uint32_t fileSize = netcmdRead32(packet + 4);
    const uint32_t pathBytes = netcmdRead16(packet + 20);
    // The shortest path is one character and its zero. The file size is limited before it is
    // added, so the sum cannot wrap. With 30 bytes after the head and a path of 10, a size of 20
    // passes and 21 is refused.
    if (pathBytes < 2 || fileSize > AUTODOWNLOADMAP_FILE_MAX ||
        size - AUTODOWNLOADMAP_HEAD_SIZE < pathBytes + fileSize) {
        return false;
    }
    const char* path = reinterpret_cast<const char*>(packet + AUTODOWNLOADMAP_HEAD_SIZE);
    const size_t length = strnlen(path, pathBytes);
    const size_t root = sizeof ADM_ROOT - 1;
    // A length equal to pathBytes means no closing zero was found. The path must also go beyond
    // the root folder, use no slash or colon, and end in a file name rather than a backslash.
    if (length == pathBytes || length <= root || strncasecmp(path, ADM_ROOT, root) != 0 || !fileNameIsSafe(path) ||
        std::strpbrk(path, "/:") != nullptr || path[length - 1] == '\\') {
        return false;
    }
    file->sender = netcmdRead16(packet + 2);
    file->fileCount = netcmdRead16(packet + 24);
    // The path and bytes point into the packet, not to copies, so the result is good only as long
    // as the packet is.
    file->path = path;
    file->bytes = packet + AUTODOWNLOADMAP_HEAD_SIZE + pathBytes;
    file->size = fileSize;
    return true;
}

void autodownloadmapInit()
{
    CALL_TRACE();
    adm = AdmState{};
    if (!admQueueMade) {
        msgQueueCreate(&admQueue, ADM_QUEUE_BYTES);
        admQueueMade = true;
    }
}

void autodownloadmapReset()
{
    // Must come before the state is cleared, or the pointer to the rows would be lost.
    memRelease(adm.rows);
    adm = AdmState{};
    if (admQueueMade) {
        msgQueueLock(&admQueue);
        // Drops packets still waiting, so files of the level just ended are not written or counted
        // for the next one.
        msgQueueReset(&admQueue);
        msgQueueUnlock(&admQueue);
    }
}

void autodownloadmapFree()
{
    CALL_TRACE();
    // Needs the queue's lock, so it has to run before the queue is destroyed.
    autodownloadmapReset();
    if (admQueueMade) {
        msgQueueDestroy(&admQueue);
        admQueueMade = false;
    }
}

void autodownloadmapSetLevel(const char* levelName, int32_t players, int32_t lowest, int32_t highest)
{
    std::snprintf(adm.levelName, sizeof adm.levelName, "%s", levelName);
    adm.players = players;
    adm.lowest = lowest;
    adm.highest = highest;
    char file[AUTODOWNLOADMAP_NAME];
    // A refused name leaves an empty folder and no download wanted, in place of values from the
    // level before.
    if (!admLevelPaths(adm.levelName, players, adm.levelDirectory, file)) {
        adm.levelDirectory[0] = '\0';
        adm.needDownload = 0;
        return;
    }
    char level[2 * AUTODOWNLOADMAP_NAME];
    std::snprintf(level, sizeof level, "%s%s", adm.levelDirectory, file);
    // Depends only on the player count and the archives; a loose copy already on this disk does
    // not change the answer.
    adm.needDownload = players > 1 && !fileInArchive(level);
}

int32_t autodownloadmapNeeded()
{
    return adm.needDownload;
}

void autodownloadmapListFiles()
{
    adm.rowCount = 0;
    adm.sent = 0;
    // Without a lowest count only the current player count is used, and a highest below the lowest
    // is raised to it. With 4 players and both at 0, just the folder for 4 is listed; 2 and 4 list
    // those for 2, 3 and 4.
    const int32_t lowest = adm.lowest > 0 ? adm.lowest : adm.players;
    const int32_t highest = adm.highest >= lowest ? adm.highest : lowest;
    for (int32_t players = lowest; players <= highest; players++) {
        char directory[AUTODOWNLOADMAP_NAME], file[AUTODOWNLOADMAP_NAME];
        if (admLevelPaths(adm.levelName, players, directory, file)) {
            admListDirectory(directory);
        }
    }
}

int32_t autodownloadmapListedCount()
{
    return adm.rowCount;
}

// Sends one file per call and returns true when none is left: three rows give false, false, true.
// An empty list returns true at once and sends nothing.
bool autodownloadmapSendNextFile()
{
    if (adm.sent >= adm.rowCount) {
        return true;
    }
    uint32_t size = 0;
    uint8_t* packet = admPacketBuild(adm.rows[adm.sent], &size);
    boreaLogPrint("autodownloadmap: Sending file packet of size %d\n", int32_t(size));
    netglueBroadcastAny(packet, size);
    memRelease(packet);
    adm.sent++;
    return adm.sent >= adm.rowCount;
}

void autodownloadmapSendAll()
{
    while (!autodownloadmapSendNextFile()) {
    }
}

void autodownloadmapPacketReceived(const uint8_t* packet, uint32_t size)
{
    boreaLogPrint("autodownloadmap: Received file packet of size %d\n", int32_t(size));
    // Player 0 is the one who sends, so a file arriving there is dropped.
    if (netMyPlayerIndex == 0) {
        boreaLogPrint("autodownloadmap: WARNING: player 0 received file\n");
        return;
    }
    AutodownloadmapFile file;
    // Checked here so that a bad packet takes no room in the queue. The queue holds the raw bytes,
    // which is why the main thread parses them again.
    if (!admQueueMade || !autodownloadmapPacketParse(packet, size, &file) || file.sender != 0) {
        boreaLogPrint("autodownloadmap: WARNING refused a file packet of size %d\n", int32_t(size));
        return;
    }
    msgQueueLock(&admQueue);
    msgQueuePut(&admQueue, packet, size);
    msgQueueUnlock(&admQueue);
}

int32_t autodownloadmapAllReceived()
{
    // Asking also does the work: files that have arrived are written to disk by this call.
    admReceivePending();
    // Before the first packet both counts are 0, and without the first test the download would
    // look finished.
    return adm.announced > 0 && adm.received >= adm.announced;
}

float autodownloadmapReceivedFraction()
{
    admReceivePending();
    // With 3 of 4 files in, this gives 0.75; it stays at 0 while the total is unknown.
    return adm.announced > 0 ? float(adm.received) / float(adm.announced) : 0.0f;
}

float autodownloadmapSentFraction()
{
    return adm.rowCount > 0 ? float(adm.sent) / float(adm.rowCount) : 0.0f;
}

int32_t autodownloadmapReceivedCount()
{
    // Does not poll, so it gives the count as of the last call that did.
    return adm.received;
}

void autodownloadmapStatusText()
{
    const char* text = langStrings[netMyPlayerIndex == 0 ? strCustomMapAutoupload : strCustomMapAutodownload];
    std::snprintf(adm.status, sizeof adm.status, "%s", text);
}

const char* autodownloadmapStatus()
{
    // Points at the shared buffer, whose text changes with the next autodownloadmapStatusText and
    // is emptied by a reset.
    return adm.status;
}

void autodownloadmapNothing()
{
    // Still empties the queue, so arrived files are written even when the caller wants no answer.
    admReceivePending();
}
