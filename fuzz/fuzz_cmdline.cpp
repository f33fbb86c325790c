// Arbitrary bytes as the text of "commandLine.txt" and as the real command
// line (split at the first zero byte): the assembled text must stay within
// its buffer and the parser must accept or refuse it without faults.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/main.h"
#include "core/maincmdline.h"
#include "platform/msgbox.h"

static int fuzzBox(const char*, const char*, PlatBoxButtons)
{
    return PLAT_BOX_OK;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        platMessageBoxHandlerSet(fuzzBox);
        return true;
    }();
    (void)quiet;
    // Every input starts from the settings of a program before any command line.
    mainProgramReset();
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* zero = size ? std::memchr(bytes, 0, size) : nullptr;
    size_t fileSize = zero ? static_cast<size_t>(static_cast<const char*>(zero) - bytes) : size;
    std::string real = zero ? std::string(bytes + fileSize + 1, size - fileSize - 1) : std::string();
    static char assembled[MAIN_COMMAND_LINE_CAPACITY];
    mainCommandLineAssemble(bytes, fileSize, real.c_str(), assembled, sizeof assembled);
    if (std::strlen(assembled) >= sizeof assembled) {
        __builtin_trap();
    }
    mainCommandOptionsParse(assembled);
    return 0;
}
