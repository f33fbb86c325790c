// Arbitrary bytes as the music header "OV_Music.wxh": a header that is read
// has a track record for each of the 48 tracks with one or two channels; a
// refused one leaves the header as it was.
#include <cstdint>

#include "audio/music.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MusicHeader header = {};
    header.generation = 0xFEEDu;
    if (!musicHeaderRead(data, size, &header)) {
        for (const MusicTrackRecord& track : header.tracks) {
            if (track.channels != 0 || track.offset != 0 || header.generation != 0xFEEDu) {
                __builtin_trap();
            }
        }
        return 0;
    }
    if (size < MUSIC_HEADER_BYTES ||
        header.generation != (data[4] | data[5] << 8 | data[6] << 16 | uint32_t(data[7]) << 24)) {
        __builtin_trap();
    }
    for (const MusicTrackRecord& track : header.tracks) {
        if (track.channels != 1 && track.channels != 2) {
            __builtin_trap();
        }
    }
    return 0;
}
