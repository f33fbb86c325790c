// The message classes of the service catalogues, found by a received plain
// message's form, service type and message type.
//
// Each function returns the decoded message of the class that owns the
// type, or null when no class of its catalogue does; a class that refuses
// the body throws BadMsgException as its own constructor would.
#pragma once
#include <cstdint>
#include <memory>

#include "lib/msg/tmessage.h"

namespace QORMsg {

// Routing: mini messages of service 2.
std::unique_ptr<BaseMessage> DecodeRoutingMessage(const MiniMessage& received);
// Common (mini and small, service 1), firewall (small, service 3), event
// (small, service 4) and factory (small, service 5).
std::unique_ptr<BaseMessage> DecodeCommonMessage(const BaseMessage& received);
// Authentication: T messages of service 201, in either direction (a login
// reply is read without a session key: one with secret blocks throws), and
// the peer login's of service 203.
std::unique_ptr<BaseMessage> DecodeAuthMessage(const TMessage& received);
// Directory: small messages of service 2.
std::unique_ptr<BaseMessage> DecodeDirectoryMessage(const SmallMessage& received);

// Any plain message of the catalogues above; null for encrypted forms and
// unknown types.  A message shorter
// than its header throws.
std::unique_ptr<BaseMessage> DecodeServiceMessage(const uint8_t* bytes, uint32_t length);

} // namespace QORMsg
