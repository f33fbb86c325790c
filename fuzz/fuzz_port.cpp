// Requests that reach the program's port come from other programs: any bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/instance.h"
#include "platform/message.h"

// Aborts unless the parser answers SignalMessage for exactly the registered close name and Raise
// for exactly "raise", and neither for other bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint32_t close = platMessageRegister("CloseOstravine");
    const auto* bytes = reinterpret_cast<const char*>(data);
    const PlatPortRequest request = platPortRequestParse(bytes, size, close);
    // Testing the size first keeps memcmp inside the input and makes the match exact: "raise" plus
    // a newline is 6 bytes, so it must not parse as Raise.
    const bool isClose = size == 14 && std::memcmp(bytes, "CloseOstravine", 14) == 0;
    const bool isRaise = size == 5 && std::memcmp(bytes, "raise", 5) == 0;
    if ((request == PlatPortRequest::SignalMessage) != isClose || (request == PlatPortRequest::Raise) != isRaise) {
        std::abort();
    }
    return 0;
}
