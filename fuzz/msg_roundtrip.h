// The check shared by the service-message fuzz targets: a received message
// is decoded by its catalogue's class; what decodes must dump, encode,
// decode again and encode to the same bytes.  Malformed input may only
// throw BadMsgException.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "lib/common/EventLog.h"
#include "lib/common/TickCount.h"
#include "lib/msg/tmessage.h"

using DecodeFn = std::function<std::unique_ptr<QORMsg::BaseMessage>(const std::vector<uint8_t>&)>;

inline uint32_t fuzzFixedTick()
{
    return 1000;
}

inline void fuzzMessageRoundTrip(const std::vector<uint8_t>& bytes, const DecodeFn& decode)
{
    [[maybe_unused]] static const int setUp = [] {
        QORCommon::EventLogSetFile("");
        QORCommon::SetTickSource(fuzzFixedTick);
        return 0;
    }();
    std::unique_ptr<QORMsg::BaseMessage> message;
    try {
        message = decode(bytes);
    } catch (QORMsg::BadMsgException& e) {
        e.SetLogged(false);
        return;
    }
    if (!message) {
        return;
    }
    std::ostringstream dump;
    message->Dump(dump);
    message->Encode();
    std::vector<uint8_t> first(message->Bytes(), message->Bytes() + message->Length());
    std::unique_ptr<QORMsg::BaseMessage> again = decode(first);
    if (!again) {
        std::abort();
    }
    again->Encode();
    std::vector<uint8_t> second(again->Bytes(), again->Bytes() + again->Length());
    if (first != second) {
        std::abort();
    }
}
