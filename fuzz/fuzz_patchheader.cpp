// The head of a patch server's reply: lines split at "\r\n", the first the
// status line.  What a head says must stay within its limits.
#include <cstdlib>
#include <string>

#include "Win32/boreapatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string head(reinterpret_cast<const char*>(data), size);
    BoreaPatchReply reply;
    size_t at = 0;
    for (bool first = true; at <= head.size(); first = false) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos) {
            end = head.size();
        }
        if (!boreaPatchTakeHeader(reply, head.substr(at, end - at), first)) {
            break;
        }
        at = end + 2;
    }
    if (reply.modified.size() > BOREA_PATCH_MODIFIED_LENGTH ||
        (reply.status != 0 && reply.status != 200 && reply.status != 206)) {
        std::abort();
    }
    return 0;
}
