// Sound streams: the item queues, the reader thread and the mixer's stream step.
//
// Each stream's ring is used in two halves, each in one of three states: 0
// empty, 1 filled by the reader, 2 in play by the mixer.  The reader fills
// only an empty half and marks it 1 when done; the mixer plays only a half
// marked 1 or 2 and marks it 0 once played through.  Items are a ring of
// ten: writeItem is the next free one, currentItem the one the reader reads,
// mixerItem the one the mixer plays; queued counts the items the reader has
// not yet reached, following those after the one the mixer plays.
#include "audio/soundstream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "audio/mixer.h"
#include "audio/subtitle.h"
#include "core/debug.h"
#include "core/file.h"

namespace {

// Copied by value into the slot, but its file, bank entry, echo, equaliser and effect are borrowed
// pointers. They must stay valid until the mixer has moved past the item, not merely until the
// reader has.
struct SoundStreamItem {
    uint32_t flags = 0; // 0: empty
    SoundStreamFile* file = nullptr;
    uint32_t offset = 0;
    const SoundBankEntry* entry = nullptr;
    // Payload bytes. Known at once for a bank item, but 0 for a file item until the reader has
    // read its header; the mixer does not end an item whose size is 0.
    uint32_t size = 0;
    int16_t volume = 0;
    int16_t pan = 0;
    int16_t channels = 1;
    int16_t blockBits = 0;
    float fadeIn = 0.0f;
    float gainLeft = 0.0f;
    float gainRight = 0.0f;
    // A bank sound that runs alongside a mono item and is mixed into its spectrum before the
    // effects.
    const SoundBankEntry* feedEntry = nullptr;
    SoundHandle feedHandle = -1;
    int16_t feedVolume = 0;
    const SoundStreamEcho* delay = nullptr;
    const SoundStreamEq* eq = nullptr;
    VoiceEffect* effect = nullptr;
    // Negative for no subtitle; 0 means that the actor is found from the subtitle flags.
    int32_t subtitleActor = -1;
    uint32_t subtitleFlags = 0;
};

// One stream, shared by the reader thread and the mixer under soundStreamLock. The half states
// decide which of the two may touch a part of the ring.
struct SoundStreamSlot {
    char chunkTag[4] = {};
    uint32_t chunkLength = 0;
    uint8_t* ring = nullptr;
    uint32_t ringSize = 0;
    uint32_t halfSize = 0;
    // Where the last data in the ring ends, for a stream that finishes inside a half; null while
    // no such end is known.
    const uint8_t* endOfData = nullptr;
    int32_t halfState[2] = {};
    int32_t mixerHalf = 0;
    int32_t readerHalf = 0;
    // Bytes of the current item that have not been copied into the ring yet; at 0 the next fill
    // moves on to another item.
    uint32_t bytesLeft = 0;
    uint64_t readPos = 0;             // file items: the file offset of the next bytes
    const uint8_t* readAddress = nullptr; // bank items
    int32_t state = SOUND_STREAM_UNASSIGNED;
    SoundHandle handle = -1;
    int32_t writeItem = 0;
    int32_t currentItem = 0;
    int32_t queued = 0;
    int32_t following = 0;
    int32_t mixerItem = 0;
    SoundStreamItem items[SOUND_STREAM_ITEMS];
    uint32_t echoPosition[2] = {};
    float* echoLine[2] = {};
    SoundChannel channel;
};

// Module state, per program: cleared by soundstreamlayout, under the stream lock.
SoundStreamSlot soundStreamSlots[SOUND_STREAMS_MAX];
std::thread soundStreamReader;

// Reports of the reader thread, written to the debug output by the main thread.
std::atomic<int32_t> soundStreamBadIdReports{0};
std::atomic<int32_t> soundStreamShortReadReports{0};
std::atomic<int32_t> soundStreamLongChunkReports{0};

constexpr double SOUND_STREAM_SECONDS_PER_BLOCK = 0.011609978;

// Only the two source flags count, so an item with nothing but the repeat flag is still empty.
bool streamItemEmpty(const SoundStreamItem& item)
{
    return (item.flags & (SOUND_STREAM_FILE | SOUND_STREAM_BANK)) == 0;
}

int32_t streamNext(int32_t index)
{
    return index + 1 == SOUND_STREAM_ITEMS ? 0 : index + 1;
}

// Puts the bytes together lowest first, which gives the same value on any host and needs no
// alignment.
uint32_t streamRead32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The stream of a handle, or null.  Stream lock held.
SoundStreamSlot* streamOf(SoundHandle handle)
{
    // The whole handle is compared and not just its index, so an outdated handle that leads to the
    // same slot is turned away.
    const int32_t index = soundhandlechannel(handle);
    if (index < 0 || index >= soundStreamCount || soundStreamSlots[index].handle != handle ||
        soundStreamSlots[index].state == SOUND_STREAM_UNASSIGNED) {
        return nullptr;
    }
    return &soundStreamSlots[index];
}

bool streamRunning()
{
    return soundStarted.load() && streamReaderState.load() != STREAM_READER_ENDED;
}

// Bytes of one block of an item: a coded block, or two for stereo.
uint32_t streamBlockBytes(int32_t blockBits, int32_t channels)
{
    // For example, 80-bit blocks take 10 bytes in mono and 20 in stereo, where each step of the
    // mixer decodes two of them.
    return uint32_t(blockBits / 8) * uint32_t(channels);
}

// Whole blocks of a time in seconds: at least the least, at most a ramp's
// 16-bit count (a time that is not a number counts as none).
int32_t streamBlocks(float seconds, int32_t least)
{
    const double blocks = double(seconds) * SOUND_BLOCKS_PER_SECOND;
    return blocks > least ? int32_t(std::min(blocks, 32767.0)) : least;
}

uint32_t streamRoundDown(uint32_t bytes, uint32_t unit)
{
    // A unit of 0 gives the bytes back unchanged instead of dividing by zero.
    return unit ? bytes - bytes % unit : bytes;
}

// ---- file reading (reader thread) ---------------------------------------------

bool streamSeek(SoundStreamFile* file, uint64_t offset)
{
    // An offset equal to the size is accepted; a read from there then fails as a short one.
    return offset <= file->size && std::fseek(file->stream, long(offset), SEEK_SET) == 0;
}

bool streamReadAt(SoundStreamFile* file, uint64_t offset, void* destination, uint32_t length)
{
    return streamSeek(file, offset) && std::fread(destination, 1, length, file->stream) == length;
}

// Reads a chunk header at the offset; false when the file ends first.
bool streamChunkAt(SoundStreamFile* file, uint64_t offset, char* tag, uint32_t* length)
{
    uint8_t header[8];
    if (!streamReadAt(file, offset, header, sizeof header)) {
        return false;
    }
    std::memcpy(tag, header, 4);
    *length = streamRead32(header + 4);
    return true;
}

bool streamTagIs(const char* tag, const char* name)
{
    return std::memcmp(tag, name, 4) == 0;
}

// The subtitle actor of a speech event word.
int32_t streamActorFromFlags(uint32_t flags)
{
    static const struct {
        uint32_t bit;
        int32_t actor;
    } order[] = {
        {0x800, 0},    {0x1000, 4},  {0x2000, 5},    {0x4000, 6},    {0x8000, 7},
        {0x10000, 8}, {0x20000, 10}, {0x40000, 9}, {0x100000, 12}, {0x200000, 11},
    };
    // The first matching rule wins, so the order of the table matters: flags of 0x1800 match 0x800
    // first and give actor 0, not 4. Flags that match no rule give 0 too.
    for (const auto& rule : order) {
        if (flags & rule.bit) {
            return rule.actor;
        }
    }
    return 0;
}

// Reads the chunks of the file item at offset: leaves the DATA header in the
// slot, hands the INFO text to the subtitles, and returns the bytes between
// the item's offset and its DATA payload; -1 when the file ends too soon or
// a chunk reaches beyond the file.
int64_t streamChunksParse(SoundStreamSlot* slot, const SoundStreamItem& item)
{
    SoundStreamFile* file = item.file;
    const uint64_t start = item.offset;
    if (!streamChunkAt(file, start, slot->chunkTag, &slot->chunkLength)) {
        return -1;
    }
    uint64_t dataAt = start + 8;
    uint64_t infoAt = 0;
    uint32_t infoLength = 0;
    int64_t header = 8;
    if (streamTagIs(slot->chunkTag, "INFO")) {
        infoAt = start + 8;
        infoLength = slot->chunkLength;
        // Here and below, -2 means that a chunk reaches beyond the file and -1 that a read failed.
        // streamHeaderRead counts the two in different reports.
        if (infoAt + infoLength > file->size) {
            return -2;
        }
        // In this layout the text comes before the data. For an INFO chunk of 100 bytes the
        // payload starts 116 bytes after the item's offset: two heads of 8 bytes and the text. In
        // the other layout the tag stays INFO, and the caller refuses the item.
        if (!streamNewLayout.load()) {
            dataAt = infoAt + infoLength + 8;
            header = int64_t(infoLength) + 16;
            if (!streamChunkAt(file, infoAt + infoLength, slot->chunkTag, &slot->chunkLength)) {
                return -1;
            }
        }
    } else if (streamTagIs(slot->chunkTag, "DATA") && streamNewLayout.load()) {
        // The text follows the data here, so its head goes into local variables and the slot keeps
        // the DATA head. The payload still starts 8 bytes in, and an item without a text is no
        // error.
        char tag[4];
        uint32_t length;
        if (dataAt + slot->chunkLength > file->size) {
            return -2;
        }
        if (streamChunkAt(file, dataAt + slot->chunkLength, tag, &length) && streamTagIs(tag, "INFO")) {
            infoAt = dataAt + slot->chunkLength + 8;
            infoLength = length;
            if (infoAt + infoLength > file->size) {
                return -2;
            }
        }
    }
    if (streamTagIs(slot->chunkTag, "DATA") && dataAt + slot->chunkLength > file->size) {
        return -2;
    }
    if (infoLength > 0 && item.subtitleActor >= 0 && streamTagIs(slot->chunkTag, "DATA")) {
        char text[SOUND_STREAM_INFO_MAX];
        // The subtitle queue keeps SUBTITLE_TEXT_MAX bytes of a text.
        const uint32_t length = std::min<uint32_t>({infoLength, SOUND_STREAM_INFO_MAX, uint32_t(SUBTITLE_TEXT_MAX)});
        if (!streamReadAt(file, infoAt, text, length)) {
            return -1;
        }
        // The length on screen comes from the payload: 8600 bytes of 10-byte blocks are 860
        // blocks, or about 9.98 seconds.
        const uint32_t blockBytes = streamBlockBytes(item.blockBits, item.channels);
        const float duration =
            blockBytes ? float(double(slot->chunkLength) * SOUND_STREAM_SECONDS_PER_BLOCK / blockBytes) : 0.0f;
        const int32_t actor = item.subtitleActor == 0 ? streamActorFromFlags(item.subtitleFlags) : item.subtitleActor;
        subtitleEnqueue(actor, item.subtitleFlags, text, int32_t(length), duration);
    }
    return header;
}

// Reads bytes of the current item into the ring; false (after a report for
// a short read) when they cannot be read.
bool streamItemRead(SoundStreamSlot* slot, const SoundStreamItem& item, uint8_t* destination, uint32_t length)
{
    // Bank data is already in memory and is copied without a bounds check; callers ask for no more
    // than bytesLeft.
    if (item.flags & SOUND_STREAM_BANK) {
        std::memcpy(destination, slot->readAddress, length);
        slot->readAddress += length;
        return true;
    }
    // The position moves on only after a full read.
    if (!streamReadAt(item.file, slot->readPos, destination, length)) {
        soundStreamShortReadReports.fetch_add(1);
        return false;
    }
    slot->readPos += length;
    return true;
}

// Reads the header of the current item (taking the first waiting item when
// the current one is empty and only one waits); 0, or negative on failure.
int32_t streamHeaderRead(SoundStreamSlot* slot)
{
    if (streamItemEmpty(slot->items[slot->currentItem])) {
        // An empty current item can be recovered from only when exactly one is waiting; otherwise
        // the count is lowered and the caller skips on.
        if (slot->queued != 1) {
            slot->bytesLeft = 0;
            slot->queued = std::max(slot->queued - 1, 0);
            return -1;
        }
        int32_t found = -1;
        for (int32_t i = 0; i < SOUND_STREAM_ITEMS && found < 0; ++i) {
            found = streamItemEmpty(slot->items[i]) ? -1 : i;
        }
        if (found < 0) {
            slot->queued = 0;
            slot->bytesLeft = 0;
            return -4;
        }
        // The three indexes are set together, so that the reader, the mixer and the next enqueue
        // agree on where the item lies.
        slot->currentItem = found;
        slot->writeItem = streamNext(found);
        slot->mixerItem = found;
    }
    SoundStreamItem& item = slot->items[slot->currentItem];
    // A bank item has no chunk head: its size was fixed when it was queued and its data is read
    // from the start of the entry.
    if (item.flags & SOUND_STREAM_BANK) {
        slot->chunkLength = item.size;
        slot->readAddress = item.entry->data;
        slot->bytesLeft = item.size;
        slot->queued = std::max(slot->queued - 1, 0);
        return 0;
    }
    if (!streamSeek(item.file, item.offset)) {
        return -2;
    }
    const int64_t header = streamChunksParse(slot, item);
    if (header == -2) {
        soundStreamLongChunkReports.fetch_add(1);
        return -3;
    }
    if (header < 0 || !streamTagIs(slot->chunkTag, "DATA")) {
        soundStreamBadIdReports.fetch_add(1);
        return -3;
    }
    const uint32_t blockBytes = streamBlockBytes(item.blockBits, item.channels);
    // The remainder cannot divide by zero, because soundstreamenqueue refuses blocks under 8 bits
    // and channel counts other than 1 and 2. With 10-byte blocks a payload of 1005 bytes is
    // refused.
    if (slot->chunkLength == 0 || slot->chunkLength % blockBytes != 0) {
        soundStreamLongChunkReports.fetch_add(1);
        return -3;
    }
    slot->readPos = item.offset + uint64_t(header);
    item.size = slot->chunkLength;
    // The feed sound starts when the reader reaches the item, which can be earlier than the mixer
    // begins to play it.
    if (item.feedEntry) {
        item.feedHandle =
            soundbankplay(nullptr, -2, item.feedEntry, nullptr, 1.0f, item.pan, 101, item.feedVolume, 0, 1, 1);
    }
    slot->bytesLeft = item.size;
    slot->queued = std::max(slot->queued - 1, 0);
    return 0;
}

// Empties an item: the readers see no item there any more, while the mixer,
// which may still play it, keeps its size and treatment.
void streamItemClear(SoundStreamItem* item)
{
    item->flags = 0;
    item->file = nullptr;
    item->entry = nullptr;
}

// The queue ran out: the mixer plays out what is in the ring.
void streamEnd(SoundStreamSlot* slot)
{
    // The half states and the mixer's item are left alone. Under SOUND_FADING the mixer goes on
    // through the filled halves and releases the channel at the first empty one.
    slot->state = SOUND_STREAM_IDLE;
    slot->writeItem = 0;
    slot->currentItem = 0;
    slot->queued = 0;
    slot->channel.status = SOUND_FADING;
}

// Drops the current item (unless it repeats) and moves to the next one.
void streamItemDone(SoundStreamSlot* slot, bool evenRepeating)
{
    SoundStreamItem& item = slot->items[slot->currentItem];
    // A repeating item stays current, and reading its header again starts it from the beginning.
    if (evenRepeating || !(item.flags & SOUND_STREAM_REPEAT)) {
        streamItemClear(&item);
        slot->currentItem = streamNext(slot->currentItem);
    }
}

// A failed header or read: the item is skipped and the next one's header
// read, item by item, until one can be read or the queue is empty; false
// when the stream ended.
bool streamSkipFailed(SoundStreamSlot* slot)
{
    for (int32_t tries = 0; tries < SOUND_STREAM_ITEMS; ++tries) {
        // Drops even a repeating item; one that cannot be read would otherwise be tried again and
        // again.
        streamItemDone(slot, true);
        if (streamItemEmpty(slot->items[slot->currentItem])) {
            break;
        }
        if (streamHeaderRead(slot) == 0) {
            return true;
        }
    }
    streamEnd(slot);
    return false;
}

// The stream's channel takes up the current item.
void streamStart(SoundStreamSlot* slot)
{
    const SoundStreamItem& item = slot->items[slot->currentItem];
    SoundChannel& c = slot->channel;
    // The mixer waits at an empty half while the reader is about to fill the other one. Moving the
    // reader there makes the next half filled the one that will be played.
    if (slot->halfState[slot->mixerHalf] == 0 && slot->mixerHalf != slot->readerHalf) {
        slot->readerHalf = slot->mixerHalf;
    }
    slot->state = SOUND_STREAM_STREAMING;
    c.gainLeft = item.gainLeft;
    c.gainRight = item.gainRight;
    c.volumeTarget = item.volume;
    if (item.fadeIn > 0.0f) {
        const int32_t steps = streamBlocks(item.fadeIn, 1);
        c.volume = 0.0f;
        c.volumeSteps = int16_t(steps);
        c.volumeStep = float(item.volume) / float(c.volumeSteps);
        // soundstreamramping takes a step of zero for no ramp, so a fade-in of an item with volume
        // 0 is still given a small step.
        if (c.volumeStep == 0.0f) {
            c.volumeStep = 0.01f;
        }
    } else {
        c.volume = float(item.volume);
        c.volumeSteps = 0;
        c.volumeStep = 0.0f;
    }
    c.pan = item.pan;
    c.channels = item.channels;
    c.blockBits = uint16_t(item.blockBits);
    c.itemBytesUsed = 0;
    // Rounded to eight blocks so that each half holds a whole number of them. No block then
    // crosses from one half into the other, and the mixer can find the end of a half by comparing
    // addresses for equality.
    slot->ringSize = streamRoundDown(SOUND_STREAM_RING, 8 * streamBlockBytes(item.blockBits, item.channels));
    slot->halfSize = slot->ringSize / 2;
    c.ringStart = slot->ring;
    c.ringEnd = slot->ring + slot->ringSize;
    // A stream that starts again plays from the start of its ring.
    c.position = slot->ring;
    // The enqueue counted this item among those to follow; now that it is the one being played it
    // no longer is.
    slot->following = std::max(slot->following - 1, 0);
    c.status = SOUND_PLAYING;
}

// Fills the empty half at readerHalf: the rest of the current item, then the
// start of the next one.
void streamHalfFill(SoundStreamSlot* slot)
{
    uint8_t* destination = slot->ring + size_t(slot->halfSize) * size_t(slot->readerHalf);
    const uint32_t room = slot->halfSize;
    // The last fill ended exactly with the item. If nothing follows, the stream ends without
    // marking this half, since nothing was put into it.
    if (slot->bytesLeft == 0) {
        streamItemDone(slot, false);
        if (streamItemEmpty(slot->items[slot->currentItem])) {
            streamEnd(slot);
            return;
        }
        if (streamHeaderRead(slot) != 0 && !streamSkipFailed(slot)) {
            return;
        }
    }
    const SoundStreamItem* item = &slot->items[slot->currentItem];
    if (slot->bytesLeft >= room) {
        if (!streamItemRead(slot, *item, destination, room)) {
            // The half keeps its state of 0, so if the skip found a readable item, the next reader
            // pass fills the same half from that one.
            streamSkipFailed(slot);
            return;
        }
        slot->bytesLeft -= room;
    } else {
        // The item ends inside this half and the next one follows without a gap. With halves of
        // 1000 bytes and 700 left, the next item supplies up to 300 bytes from offset 700.
        const uint32_t first = slot->bytesLeft;
        if (!streamItemRead(slot, *item, destination, first)) {
            streamSkipFailed(slot);
            return;
        }
        uint32_t rest = room - first;
        streamItemDone(slot, false);
        slot->bytesLeft = 0;
        if (streamItemEmpty(slot->items[slot->currentItem])) {
            // Nothing follows, so the half is handed over partly filled and the mixer stops at
            // this address instead of at the half's end.
            slot->endOfData = destination + first;
            slot->halfState[slot->readerHalf] = 1;
            slot->readerHalf ^= 1;
            streamEnd(slot);
            return;
        }
        if (streamHeaderRead(slot) != 0 && !streamSkipFailed(slot)) {
            // streamSkipFailed has already ended the stream, but the bytes read before that are
            // still marked to be played.
            slot->endOfData = destination + first;
            slot->halfState[slot->readerHalf] = 1;
            slot->readerHalf ^= 1;
            return;
        }
        item = &slot->items[slot->currentItem];
        uint8_t* at = destination + first;
        // At most one further item is joined in a half. If it is too short as well, the remainder
        // is cleared when another item waits behind it, or becomes the end of the data when none
        // does.
        const uint32_t take = std::min(slot->bytesLeft, rest);
        if (!streamItemRead(slot, *item, at, take)) {
            streamSkipFailed(slot);
            return;
        }
        slot->bytesLeft -= take;
        rest -= take;
        if (rest > 0) {
            if (streamItemEmpty(slot->items[streamNext(slot->currentItem)])) {
                slot->endOfData = at + take;
            } else {
                std::memset(at + take, 0, rest);
            }
        }
    }
    slot->halfState[slot->readerHalf] = 1;
    // The halves are filled in strict turn, the same way the mixer plays them.
    slot->readerHalf ^= 1;
}

void streamReaderStep(SoundStreamSlot* slot)
{
    if (slot->state == SOUND_STREAM_STARTING) {
        slot->mixerItem = slot->currentItem;
        if (streamHeaderRead(slot) != 0 && !streamSkipFailed(slot)) {
            return;
        }
        // Skipping may have moved the reader to a later item, so the mixer is pointed at the one
        // that was actually opened.
        slot->mixerItem = slot->currentItem;
        streamStart(slot);
    }
    // At most one half is filled in a pass. A stream that has just started falls through to here
    // and gets its first half in the same pass.
    if (slot->state == SOUND_STREAM_STREAMING && slot->halfState[slot->readerHalf] == 0) {
        streamHalfFill(slot);
    }
}

// Every assigned stream idle with an empty ring.  Stream lock held.
void streamBuffersSwipe()
{
    for (int32_t i = 0; i < soundStreamCount; ++i) {
        SoundStreamSlot& slot = soundStreamSlots[i];
        if (slot.state == SOUND_STREAM_UNASSIGNED) {
            continue;
        }
        // The rings are emptied, but the queued items, the handle and the ring memory stay with
        // the stream. The full ring size holds until streamStart rounds it for the next item.
        slot.state = SOUND_STREAM_IDLE;
        slot.ringSize = SOUND_STREAM_RING;
        slot.halfSize = SOUND_STREAM_RING / 2;
        std::memset(slot.ring, 0, SOUND_STREAM_RING);
        slot.channel.ringStart = slot.ring;
        slot.channel.position = slot.ring;
        slot.endOfData = slot.ring;
        slot.halfState[0] = slot.halfState[1] = 0;
        slot.mixerHalf = 0;
        slot.readerHalf = 0;
    }
}

// Every stream back to unassigned, with no ring or work area (the stream lock
// held).
void streamSlotsClear()
{
    for (SoundStreamSlot& slot : soundStreamSlots) {
        slot = SoundStreamSlot{};
        slot.channel.status = SOUND_FREE;
    }
}

void streamReaderLoop()
{
    while (soundStarted.load() && streamReaderState.load() > STREAM_READER_ENDED) {
        soundstreamreaderpass();
        // The lock is taken inside the pass and is free during this sleep, which gives the mixer
        // and the callers their turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::lock_guard lock(soundStreamLock);
    streamBuffersSwipe();
    // Stored last and under the lock, so whoever sees this state finds the rings already emptied.
    streamReaderState.store(STREAM_READER_ENDED);
}

// ---- the mixer's step (both locks held) ------------------------------------------

// A fade to silence ended: the stream starts its oldest queued item, or idles.
void streamStopped(SoundStreamSlot* slot)
{
    if (slot->queued > 0) {
        slot->state = SOUND_STREAM_STARTING;
        // Counts back from the next free place, wrapping round the ring: with writeItem 1 and two
        // items queued, (1 - 2 + 10) % 10 gives 9, so items 9 and 0 are waiting.
        slot->currentItem = (slot->writeItem - slot->queued + SOUND_STREAM_ITEMS) % SOUND_STREAM_ITEMS;
        slot->mixerItem = slot->currentItem;
    } else {
        slot->state = SOUND_STREAM_IDLE;
        slot->writeItem = slot->currentItem = slot->mixerItem = slot->queued = 0;
    }
    // What was left of the faded item in the ring is dropped, and the new item starts with two
    // empty halves.
    slot->halfState[0] = slot->halfState[1] = 0;
    slot->mixerHalf = slot->readerHalf = 0;
    slot->endOfData = nullptr;
    slot->channel.status = SOUND_FREE;
}

void streamFeedAdd(const SoundStreamItem& item, float* spectrum1, float* spectrum2)
{
    const int32_t channel = soundhandlechannel(item.feedHandle);
    // The feed sound may have ended and its channel gone to another sound; comparing handles keeps
    // that one out of the stream.
    if (channel < 0 || soundChannels[channel].handle != item.feedHandle) {
        return;
    }
    dspAddScaled(spectrum1, soundChannels[channel].spectrum[0], 1.0f);
    dspAddScaled(spectrum2, soundChannels[channel].spectrum[1], 1.0f);
}

void streamMixStep(SoundStreamSlot* slot, float (*accumulators)[DSP_SPECTRUM])
{
    SoundChannel& c = slot->channel;
    // For a playing stream this means that the reader is late: the step adds nothing, the status
    // stays, and playing resumes when the half is filled. For a fading one the data has run out,
    // and the channel is released.
    if (slot->halfState[slot->mixerHalf] == 0) {
        if (c.status == SOUND_FADING) {
            slot->following = 0;
            slot->endOfData = nullptr;
            slot->mixerItem = slot->currentItem;
            c.status = SOUND_RESERVED;
        }
        return;
    }
    // While the half is in state 2 the reader, which fills only halves in state 0, keeps away from
    // it.
    slot->halfState[slot->mixerHalf] = 2;
    SoundStreamItem& item = slot->items[slot->mixerItem];
    const uint32_t available = uint32_t(c.ringEnd - c.position);
    uint32_t used = mixerblockdecode(c.position, available, c.spectrum[0], c.spectrum[1], c.decoderState[0], c.bins,
                                     c.blockBits, item.effect);
    c.itemBytesUsed += used;
    // Kept within the ring even if the decoder reports more bytes than were left.
    c.position += std::min(used, available);
    mixervolumestep(&c);
    // The volume is cut to a whole number, so anything below 1 counts as silence. The stream stops
    // before this block is added to the mix.
    if (c.status == SOUND_FADING && int32_t(c.volume) == 0) {
        streamStopped(slot);
        return;
    }
    soundchannelgains(&c);
    float factor = 1.0f;
    // Only mono items get the feed sound, equaliser, effects and echo; stereo items go straight to
    // the mix with a factor of 1.
    if (c.channels < 2) {
        // Added before the loop so that the feed sound goes through the same equaliser and effects
        // as the item.
        if (item.feedEntry) {
            streamFeedAdd(item, c.spectrum[0], c.spectrum[1]);
        }
        for (int half = 0; half < 2; ++half) {
            float* spectrum = c.spectrum[half];
            if (item.eq && item.eq->flags) {
                dspBandGains(spectrum, item.eq->bands);
            }
            if (item.effect) {
                dspEffectTone(spectrum, item.effect);
                dspEffectBreak(spectrum, item.effect);
                dspEffectNoise(spectrum, item.effect);
                dspEffectLimit(spectrum, item.effect);
                dspEffectBandPass(spectrum, item.effect);
            }
            // Flag 2 takes precedence: with both set, the echo by bands is used and the one by
            // level is not.
            if (item.delay && (item.delay->flags & 2)) {
                dspEchoBands(spectrum, item.delay->bands, item.delay->durationMs, slot->echoLine[half],
                             SOUND_STREAM_ECHO_LINE, &slot->echoPosition[half]);
            } else if (item.delay && (item.delay->flags & 1)) {
                dspEchoLevel(spectrum, item.delay->level, item.delay->durationMs, slot->echoLine[half],
                             SOUND_STREAM_ECHO_LINE, &slot->echoPosition[half]);
            }
        }
        factor = item.effect ? item.effect->ScaleLevel : 1.0f;
    }
    dspAddScaled(accumulators[0], c.spectrum[0], factor * c.gainLeft);
    dspAddScaled(accumulators[1], c.spectrum[1], factor * c.gainLeft);
    // The first two accumulators take the left gain, the last two the right. Stereo data
    // alternates left and right blocks, so the right one is decoded now from where the left one
    // ended; mono uses its single block for both sides.
    if (c.channels >= 2) {
        const uint32_t rest = uint32_t(c.ringEnd - c.position);
        used = mixerblockdecode(c.position, rest, c.spectrum[2], c.spectrum[3], c.decoderState[1], c.bins, c.blockBits,
                                nullptr);
        c.itemBytesUsed += used;
        c.position += std::min(used, rest);
        dspAddScaled(accumulators[2], c.spectrum[2], factor * c.gainRight);
        dspAddScaled(accumulators[3], c.spectrum[3], factor * c.gainRight);
    } else {
        dspAddScaled(accumulators[2], c.spectrum[0], factor * c.gainRight);
        dspAddScaled(accumulators[3], c.spectrum[1], factor * c.gainRight);
    }
    if (item.effect) {
        ++item.effect->ClockCount;
    }
    // Equality is enough because a half holds whole blocks. Returning the half to state 0 lets the
    // reader fill it again.
    if (c.position == slot->ring + size_t(slot->mixerHalf + 1) * slot->halfSize || c.position == slot->endOfData) {
        slot->halfState[slot->mixerHalf] = 0;
        slot->mixerHalf ^= 1;
    }
    // The end of an item is found by counting its bytes, since it may lie anywhere in a half. The
    // count starts again at 0 for the next item, or for another round of the same one.
    if (item.size != 0 && c.itemBytesUsed >= item.size) {
        c.itemBytesUsed = 0;
        if (slot->following > 0) {
            const int32_t next = streamNext(slot->mixerItem);
            SoundStreamItem& following = slot->items[next];
            // A next item with the same feed entry takes over the running handle, so the feed
            // sound goes on across the join. Otherwise it is stopped, unless its channel already
            // belongs to another sound.
            if (item.feedHandle != -1) {
                if (following.feedEntry == item.feedEntry) {
                    following.feedHandle = item.feedHandle;
                } else {
                    const int32_t channel = soundhandlechannel(item.feedHandle);
                    if (channel >= 0 && soundChannels[channel].handle == item.feedHandle) {
                        soundchannelstoplocked(channel, 0.0f);
                    }
                }
                item.feedHandle = -1;
            }
            slot->mixerItem = next;
            --slot->following;
        }
    }
    if (c.position >= c.ringEnd) {
        c.position = c.ringStart;
    }
}

} // namespace

std::mutex soundStreamLock;
std::atomic<int32_t> streamReaderState{STREAM_READER_ENDED};
// The mixer's block count that must be reached before a stopping reader empties the rings.
std::atomic<int32_t> streamStopBlock{0};
// One flag for all stream files: opening a file that starts with DATA sets it, and
// streamChunksParse then expects the INFO text behind the data.
std::atomic<int32_t> streamNewLayout{0};
int32_t soundStreamCount = 0;
// When set, soundstreamlayout starts no thread, and the streams advance only as
// soundstreamreaderpass is called.
bool soundStreamReaderManual = false;

void soundstreamcountset(int32_t n, uint32_t* ringBytes, uint32_t* workBytes)
{
    // A count out of range leaves the current one as it is and reports sizes of 0.
    if (n < 0 || n > SOUND_STREAMS_MAX) {
        *ringBytes = 0;
        *workBytes = 0;
        return;
    }
    std::lock_guard lock(soundStreamLock);
    // Sets the count that soundstreamlayout checks its work area against, so this must be called
    // first. The work size grows with the count, while the ring size given is the same for any
    // count.
    soundStreamCount = n;
    *ringBytes = SOUND_STREAM_RING_BYTES;
    *workBytes = uint32_t(n) * SOUND_STREAM_WORK_BYTES;
}

int32_t soundstreamlayout(void* work, uint32_t workBytes)
{
    {
        std::lock_guard lock(soundStreamLock);
        if (workBytes < uint32_t(soundStreamCount) * SOUND_STREAM_WORK_BYTES || (!work && soundStreamCount > 0)) {
            debugPrint("soundstreamlayout: the work area is too small for the streams.\n");
            return -1;
        }
        std::memset(work, 0, workBytes);
        auto* lines = static_cast<float*>(work);
        // Clearing a slot drops its echo lines as well, so it has to come before they are shared
        // out.
        streamSlotsClear();
        for (int32_t i = 0; i < soundStreamCount; ++i) {
            soundStreamSlots[i].echoLine[0] = lines + size_t(i) * SOUND_STREAM_WORK_BYTES / sizeof(float);
            soundStreamSlots[i].echoLine[1] = soundStreamSlots[i].echoLine[0] + SOUND_STREAM_ECHO_LINE;
        }
    }
    // Joined outside the lock: the old reader takes the lock on its way out, and holding it here
    // would leave both waiting for ever.
    if (soundStreamReader.joinable()) {
        soundStreamReader.join();
    }
    // Must come before the thread is created, because the loop ends at once when it finds the
    // state still ended.
    streamReaderState.store(STREAM_READER_RUNNING);
    if (!soundStreamReaderManual) {
        soundStreamReader = std::thread(streamReaderLoop);
    }
    return 0;
}

void soundstreamslotsforget()
{
    std::lock_guard lock(soundStreamLock);
    streamSlotsClear();
    soundStreamCount = 0;
}

int64_t soundstreamsourceopen(const char* name, SoundStreamFile* file)
{
    *file = SoundStreamFile{};
    FILE* stream = fileDiskStreamOpen(name, 0, "rb");
    if (!stream) {
        stream = fileDiskStreamOpen(name, FILE_CD_PATH, "rb");
    }
    if (!stream) {
        // A file found in neither place ends the program, while one that is too short only returns
        // -1.
        debugFatalExitf(__FILE__, __LINE__, "Unable to open the stream file %s.", name);
    }
    uint8_t head[8];
    const bool whole = std::fseek(stream, 0, SEEK_END) == 0;
    const long size = whole ? std::ftell(stream) : -1;
    if (size < 8 || std::fseek(stream, 0, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, stream) != sizeof head) {
        debugPrintf("The stream file %s is shorter than its head.\n", name);
        std::fclose(stream);
        return -1;
    }
    if (std::memcmp(head, "DATA", 4) == 0) {
        streamNewLayout.store(1);
    }
    std::fseek(stream, 0, SEEK_SET);
    file->stream = stream;
    file->size = uint64_t(size);
    // The unsigned word is widened to 64 bits, so no value in the file can be mistaken for the -1
    // of a failure.
    return int64_t(streamRead32(head + 4));
}

// Queued items point at this same structure and no lock is taken here, so streams that read from
// the file must be stopped first.
void soundstreamsourceclose(SoundStreamFile* file)
{
    if (file->stream) {
        std::fclose(file->stream);
    }
    *file = SoundStreamFile{};
}

SoundHandle soundstreamslotassign(uint8_t* ring, uint32_t ringBytes, int32_t blockBits)
{
    // The ring stays the caller's memory and must last as long as the slot uses it. Blocks must be
    // whole bytes, as the sizes are worked out with blockBits / 8.
    if (!ring || ringBytes < SOUND_STREAM_RING || blockBits < 8 || blockBits > DSP_BLOCK_MAX_BITS || blockBits % 8) {
        return -1;
    }
    std::lock_guard lock(soundStreamLock);
    for (int32_t i = 0; i < soundStreamCount; ++i) {
        SoundStreamSlot& slot = soundStreamSlots[i];
        if (slot.state != SOUND_STREAM_UNASSIGNED) {
            continue;
        }
        slot.state = SOUND_STREAM_IDLE;
        slot.ring = ring;
        // A first size for mono blocks of this width; streamStart works it out again for each item
        // it starts with.
        slot.ringSize = streamRoundDown(SOUND_STREAM_RING, 4 * uint32_t(blockBits / 8));
        slot.halfSize = slot.ringSize / 2;
        slot.endOfData = ring;
        slot.halfState[0] = slot.halfState[1] = 0;
        slot.mixerHalf = slot.readerHalf = 0;
        std::memset(ring, 0, SOUND_STREAM_RING);
        for (int half = 0; half < 2; ++half) {
            dspEchoLevel(nullptr, 0.0f, 0, slot.echoLine[half], SOUND_STREAM_ECHO_LINE, &slot.echoPosition[half]);
        }
        slot.channel.ringStart = ring;
        slot.channel.position = ring;
        slot.channel.ringEnd = ring + slot.ringSize;
        slot.channel.bins = 128;
        slot.handle = soundhandlemake(i);
        slot.channel.handle = slot.handle;
        return slot.handle;
    }
    return -1;
}

int32_t soundstreamenqueue(SoundHandle handle, const SoundStreamItemSpec& spec, int32_t hold)
{
    std::lock_guard lock(soundStreamLock);
    SoundStreamSlot* slot = streamOf(handle);
    // The last test finds the queue full: the next free place has come round to the item that the
    // mixer still plays.
    if (streamReaderState.load() == STREAM_READER_STOPPING || !slot ||
        (slot->writeItem == slot->mixerItem && slot->state >= SOUND_STREAM_STARTING)) {
        return -1;
    }
    // A result of 0 does not prove that the item was queued: a full queue and a refused item
    // return it too, and only -1 speaks of the stream itself.
    if (slot->queued >= SOUND_STREAM_ITEMS - 1) {
        return 0;
    }
    // Built apart from the slot and copied in after the last check, so a refused item leaves the
    // queue unchanged.
    SoundStreamItem item;
    item.flags = spec.flags;
    if (spec.flags & SOUND_STREAM_FILE) {
        item.file = spec.file;
        item.offset = spec.offset;
        item.blockBits = spec.blockBits;
        item.fadeIn = spec.fadeIn;
        item.feedEntry = spec.feedEntry;
        item.feedVolume = spec.feedVolume;
        item.subtitleActor = spec.subtitleActor;
        item.subtitleFlags = spec.subtitleFlags;
        if (!spec.file || !spec.file->stream) {
            return 0;
        }
    } else if (spec.flags & SOUND_STREAM_BANK) {
        item.entry = spec.bank && spec.entryIndex >= 0 && uint32_t(spec.entryIndex) < spec.bank->count
                         ? &spec.bank->entries[spec.entryIndex]
                         : nullptr;
        if (!item.entry) {
            return 0;
        }
        item.blockBits = int16_t(item.entry->blockBits);
        item.size = uint32_t(item.entry->end - item.entry->data);
    } else {
        return 0;
    }
    item.channels = spec.channels;
    const uint32_t blockBytes = streamBlockBytes(item.blockBits, item.channels);
    // The order matters: the remainder is taken only once the width and channel count are known to
    // be good, so blockBytes is not 0 there. The reader relies on these limits as well.
    if (item.blockBits < 8 || item.blockBits > DSP_BLOCK_MAX_BITS || item.blockBits % 8 != 0 ||
        (item.channels != 1 && item.channels != 2) ||
        ((spec.flags & SOUND_STREAM_BANK) && (item.size == 0 || item.size % blockBytes != 0))) {
        debugPrintf("soundstreamenqueue: an item of %d-bit blocks, %d channels and %u bytes is not whole blocks.\n",
                    int(item.blockBits), int(item.channels), item.size);
        return 0;
    }
    item.volume = std::clamp<int16_t>(spec.volume, 0, 255);
    item.pan = spec.pan;
    item.delay = spec.delay;
    item.eq = spec.eq;
    item.effect = spec.effect;
    item.gainLeft = item.gainRight = float(item.volume) / 255.0f;
    // Pan only lowers the far side. At full volume a pan of -45 leaves the left gain at 1.0 and
    // makes the right (-45 + 90) / 90, or 0.5.
    if (item.pan < 0) {
        item.gainRight *= float(item.pan + 90) / 90.0f;
    } else if (item.pan > 0) {
        item.gainLeft *= float(90 - item.pan) / 90.0f;
    }
    slot->items[slot->writeItem] = item;
    ++slot->queued;
    ++slot->following;
    slot->writeItem = streamNext(slot->writeItem);
    // With hold the item waits in an idle stream. A later enqueue without hold starts the stream,
    // and the held items are played first.
    if (slot->state == SOUND_STREAM_IDLE && !hold) {
        slot->state = SOUND_STREAM_STARTING;
        slot->endOfData = nullptr;
        slot->halfState[0] = slot->halfState[1] = 0;
        slot->mixerHalf = slot->readerHalf = 0;
    }
    return 0;
}

int32_t soundstreamlevelramp(SoundHandle handle, int32_t volume, float time)
{
    std::lock_guard lock(soundStreamLock);
    SoundStreamSlot* slot = streamOf(handle);
    if (!streamRunning() || !slot) {
        return -1;
    }
    SoundChannel& c = slot->channel;
    const bool stop = volume == -1;
    const int32_t target = stop ? 0 : std::clamp(volume, 0, 255);
    const int32_t steps = streamBlocks(time, SOUND_MIN_RAMP);
    // Repeating the same target does not restart a ramp under way. A stop always goes on, since it
    // must also empty the queue.
    if (target == c.volumeTarget && !stop) {
        return 0;
    }
    if (target == int32_t(c.volume)) {
        c.volumeTarget = int16_t(target);
        c.volumeSteps = 1;
        c.volumeStep = 0.0f;
    } else {
        c.volumeTarget = int16_t(target);
        c.volumeSteps = int16_t(steps);
        // The same step for each block: from 200 to 50 in 100 blocks gives -1.5.
        c.volumeStep = (float(target) - c.volume) / float(c.volumeSteps);
        if (c.volumeStep == 0.0f) {
            c.volumeStep = float(target) > c.volume ? 0.01f : -0.01f;
        }
    }
    // Everything but the item being played is dropped. Items queued during the fade go in behind
    // it, and streamStopped starts them once the volume reaches zero.
    if (stop) {
        c.status = SOUND_FADING;
        slot->currentItem = slot->mixerItem;
        slot->writeItem = slot->state == SOUND_STREAM_IDLE ? slot->mixerItem : streamNext(slot->mixerItem);
        slot->queued = 0;
        for (int32_t i = 0; i < SOUND_STREAM_ITEMS; ++i) {
            if (i != slot->mixerItem) {
                streamItemClear(&slot->items[i]);
            }
        }
    }
    return 0;
}

void soundstreamfadeall(float time)
{
    for (int32_t i = 0; i < SOUND_STREAMS_MAX; ++i) {
        SoundHandle handle;
        {
            // The lock is held only to fetch the handle; soundstreamlevelramp takes it itself, and
            // the mutex cannot be locked twice by one thread.
            std::lock_guard lock(soundStreamLock);
            handle = i < soundStreamCount ? soundStreamSlots[i].handle : -1;
        }
        if (handle != -1) {
            soundstreamlevelramp(handle, -1, time);
        }
    }
}

bool soundstreamidle(SoundHandle handle)
{
    std::lock_guard lock(soundStreamLock);
    const SoundStreamSlot* slot = streamOf(handle);
    // Also true for an unknown handle or once the reader has ended, so a caller waiting for
    // silence does not hang.
    return !streamRunning() || !slot || slot->channel.status <= SOUND_RESERVED;
}

bool soundstreambusy(SoundHandle handle)
{
    std::lock_guard lock(soundStreamLock);
    const SoundStreamSlot* slot = streamOf(handle);
    // Not the exact opposite of soundstreamidle: whether the library is running is not considered
    // here.
    return slot && slot->channel.status > SOUND_RESERVED;
}

bool soundstreamramping(SoundHandle handle)
{
    std::lock_guard lock(soundStreamLock);
    const SoundStreamSlot* slot = streamOf(handle);
    return streamRunning() && slot && slot->channel.volumeStep != 0.0f;
}

int32_t soundstreamvolumeget(SoundHandle handle)
{
    std::lock_guard lock(soundStreamLock);
    const SoundStreamSlot* slot = streamOf(handle);
    return streamRunning() && slot ? int32_t(slot->channel.volume) : -1;
}

void soundstreamreaderpass()
{
    std::lock_guard lock(soundStreamLock);
    int32_t state = streamReaderState.load();
    // Until the mixer has reached the stop block the streams are still fed, so what is playing can
    // go on; only then are the rings emptied.
    if (state == STREAM_READER_STOPPING && mixerBlockCount.load() >= streamStopBlock.load()) {
        streamBuffersSwipe();
        streamStopBlock.store(0);
        state = STREAM_READER_STOPPED;
    }
    // Losing activity merely holds the reader: unlike a pause, it does not empty the rings.
    if (soundInactive.load() && state == STREAM_READER_RUNNING && !soundPaused.load()) {
        state = STREAM_READER_HELD;
    }
    if (state >= STREAM_READER_RUNNING && state <= 10) {
        if (soundPaused.load() && state == STREAM_READER_RUNNING) {
            state = STREAM_READER_STOPPING;
        }
        for (int32_t i = 0; i < soundStreamCount; ++i) {
            if (soundStreamSlots[i].state != SOUND_STREAM_UNASSIGNED) {
                streamReaderStep(&soundStreamSlots[i]);
            }
        }
    }
    // Each waiting state ends with its own cause: a stopped reader when the pause is lifted, a
    // held one when sound is active again.
    if ((state == STREAM_READER_STOPPED && !soundPaused.load()) ||
        (state == STREAM_READER_HELD && !soundInactive.load())) {
        state = STREAM_READER_RUNNING;
    }
    streamReaderState.store(state);
}

void soundstreamreaderjoin()
{
    // The thread empties the rings and stores the ended state itself as it leaves. The caller must
    // already have made the loop's condition false, or this waits without end. With no thread to
    // join the same work is done here.
    if (soundStreamReader.joinable()) {
        soundStreamReader.join();
        return;
    }
    std::lock_guard lock(soundStreamLock);
    streamBuffersSwipe();
    streamReaderState.store(STREAM_READER_ENDED);
}

void soundstreammix(float (*accumulators)[DSP_SPECTRUM])
{
    for (int32_t i = 0; i < soundStreamCount; ++i) {
        SoundStreamSlot& slot = soundStreamSlots[i];
        // Free and reserved channels are passed over; playing and fading ones are mixed. Both
        // locks are already held by the caller.
        if (slot.state != SOUND_STREAM_UNASSIGNED && slot.channel.status >= SOUND_PLAYING) {
            streamMixStep(&slot, accumulators);
        }
    }
}

void soundstreamreportsflush()
{
    // The count is taken and cleared in one step, so a report that the reader adds meanwhile is
    // kept for the next flush.
    for (int32_t n = soundStreamBadIdReports.exchange(0); n > 0; --n) {
        debugPrint("\nsoundstreamreadheader: bad ID");
    }
    for (int32_t n = soundStreamShortReadReports.exchange(0); n > 0; --n) {
        debugPrint("\nsoundstreamupdate95: couldn't read file block.");
    }
    for (int32_t n = soundStreamLongChunkReports.exchange(0); n > 0; --n) {
        debugPrint("\nsoundstreamreadheader: a chunk reaches beyond its file or is not whole blocks");
    }
}
