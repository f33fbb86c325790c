// The running program, from /proc and the dynamic loader; its termination
// signals.
#include "platform/program.h"

#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <climits>

#include "platform/message.h"
#include "platform/pump.h"

// Per process: the message that termination signals post, and a signal
// that arrived since the queue last looked.
static uint32_t programSignalMessage = 0;
static volatile sig_atomic_t programSignalPending = 0;

std::string platProgramDir()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return std::string();
    }
    std::string program(path, size_t(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

namespace {

struct PlatCodeSpan {
    const void* start = nullptr;
    size_t size = 0;
};

// The first object the loader reports is the program; its first loadable,
// executable segment is its code.
int platCodeSegmentFind(dl_phdr_info* info, size_t, void* data)
{
    auto* span = static_cast<PlatCodeSpan*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && (header.p_flags & PF_X) != 0) {
            span->start = reinterpret_cast<const void*>(info->dlpi_addr + header.p_vaddr);
            span->size = header.p_memsz;
            break;
        }
    }
    return 1;
}

} // namespace

bool platProgramCode(const void** start, size_t* size)
{
    PlatCodeSpan span;
    dl_iterate_phdr(platCodeSegmentFind, &span);
    *start = span.start;
    *size = span.size;
    return span.start != nullptr;
}

static void platProgramSignal(int)
{
    programSignalPending = 1;
}

void platProgramSignalsCatch(uint32_t message)
{
    programSignalMessage = message;
    programSignalPending = 0;
    struct sigaction action{};
    action.sa_handler = message ? platProgramSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void platProgramSignalsPump()
{
    if (programSignalPending) {
        programSignalPending = 0;
        if (programSignalMessage) {
            platMessagePost(programSignalMessage, 0, 0);
        }
    }
}
