// The tutorial's saved chunks: any bytes are refused leaving the lesson
// points as they were, or load lesson points that are ended texts.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/sgchunk.h"
#include "script/tut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::strcpy(tutLessonFile, "kept");
    tutPreviousLessonFile[0] = '\0';
    const bool loaded = sgReadBegin(data, size) == 0 && tutLoadState();
    sgReadEnd();
    if (!loaded && std::strcmp(tutLessonFile, "kept") != 0) {
        __builtin_trap();
    }
    if (std::memchr(tutLessonFile, 0, sizeof tutLessonFile) == nullptr ||
        std::memchr(tutPreviousLessonFile, 0, sizeof tutPreviousLessonFile) == nullptr) {
        __builtin_trap();
    }
    tutCommandsEnableAll();
    return 0;
}
