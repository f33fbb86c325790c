// Reads arbitrary bytes as a stream file and plays items of it through the
// reader and the mixer's stream step: the first byte chooses the layout and
// the block size, the next four the item's offset, the rest is the file.
// The reader runs by hand, one pass before each mixed block.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio/soundstream.h"
#include "audio/subtitle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5) {
        return 0;
    }
    static std::vector<uint8_t> ring(SOUND_STREAM_RING_BYTES);
    static std::vector<uint8_t> work(SOUND_STREAM_WORK_BYTES);
    const uint8_t choice = data[0];
    uint32_t offset;
    std::memcpy(&offset, data + 1, 4);
    std::vector<uint8_t> bytes(data + 5, data + size);
    soundStarted.store(1);
    soundStreamReaderManual = true;
    uint32_t ringBytes, workBytes;
    soundstreamcountset(1, &ringBytes, &workBytes);
    soundstreamlayout(work.data(), workBytes);
    const int32_t blockBits = 8 * (1 + (choice & 0x3F));
    streamNewLayout.store(choice & 0x40 ? 1 : 0);
    SoundStreamFile file;
    file.stream = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
    file.size = bytes.size();
    const SoundHandle handle = soundstreamslotassign(ring.data(), ringBytes, blockBits);
    if (file.stream && handle >= 0) {
        SoundStreamItemSpec item;
        item.flags = SOUND_STREAM_FILE | (choice & 0x80 ? uint32_t(SOUND_STREAM_REPEAT) : 0u);
        item.file = &file;
        item.blockBits = int16_t(blockBits);
        item.channels = choice & 0x20 ? 2 : 1;
        item.subtitleActor = 0;
        item.subtitleFlags = offset;
        soundstreamenqueue(handle, item, 1);
        item.offset = offset % (uint32_t(bytes.size()) + 16);
        item.flags &= ~SOUND_STREAM_REPEAT;
        soundstreamenqueue(handle, item, 0);
        int16_t pcm[MIXER_BLOCK_SAMPLES];
        for (int b = 0; b < 40; ++b) {
            soundstreamreaderpass();
            mixerblockmix(pcm, MIXER_BLOCK_SAMPLES, nullptr, 0);
        }
    }
    soundStarted.store(0);
    soundstreamreaderjoin();
    soundstreamreportsflush();
    subtitleQueueClear();
    if (file.stream) {
        std::fclose(file.stream);
    }
    soundStreamReaderManual = false;
    return 0;
}
