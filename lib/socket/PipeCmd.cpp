/*
 * Settles who frees the heap memory of commands: buffers and accepted pipes go with the command
 * unless taken first.
 */
#include "lib/socket/PipeCmd.h"

#include "lib/socket/SocketPipe.h"

namespace QORMisc {

PipeCmd::~PipeCmd() = default;

BufferCmd::~BufferCmd()
{
    if (ownBuffer) {
        delete[] buffer;
    }
}

std::unique_ptr<uint8_t[]> BufferCmd::TakeBuffer()
{
    std::unique_ptr<uint8_t[]> taken(buffer);
    buffer = nullptr;
    return taken;
}

AcceptCmd::~AcceptCmd()
{
    delete acceptedPipe;
}

std::unique_ptr<SocketPipe> AcceptCmd::TakeAcceptedPipe()
{
    std::unique_ptr<SocketPipe> taken(acceptedPipe);
    acceptedPipe = nullptr;
    return taken;
}

static int8_t prefixSizeOf(uint32_t kind)
{
    // Signed and unsigned kinds share a width: kind 3 gives 2 bytes, kinds 4 and up give 4.
    switch (kind) {
    case 0:
    case 1: return 1;
    case 2:
    case 3: return 2;
    default: return 4;
    }
}

RecvPrefCmd::RecvPrefCmd(bool own, uint32_t kind, bool autoDelete)
    : BufferCmd(CMD_RECV_PREF, nullptr, 0, own, autoDelete), prefixSize(prefixSizeOf(kind)), prefixKind(kind)
{
    buffer = new uint8_t[size_t(prefixSize)]();
    bufferLength = prefixSize;
}

RecvPrefCmd::~RecvPrefCmd()
{
    // The base destructor frees owned buffers; this frees only an unowned, unfinished one,
    // avoiding a double delete.
    if (!ownBuffer && !done) {
        delete[] buffer;
    }
}

} // namespace QORMisc
