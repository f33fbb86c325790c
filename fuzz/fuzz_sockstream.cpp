// Feeds arbitrary bytes through a loopback connection to a pipe that cuts
// its stream into length-prefixed messages.  The first byte picks the prefix
// kind; the peer then sends the rest and closes.  Every message must fit the
// limit, and the pipe must end killed (the peer closed) without reading more
// bytes than were sent.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <arpa/inet.h>

#include "lib/socket/EasySocketEngine.h"

using namespace QORMisc;

static EasySocket& listener()
{
    static EasySocket socket(SOCKET_TCP);
    static const bool ready = [] {
        EasySocket::SetBindAddress(htonl(INADDR_LOOPBACK));
        return socket.Bind(0, true) == ES_NO_ERROR && socket.Listen(8) == ES_NO_ERROR;
    }();
    if (!ready) {
        std::abort();
    }
    return socket;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 300000) {
        return 0;
    }
    EasySocket& server = listener();
    EasySocketEngine engine(1, 0, false);
    auto* pipe = new SocketPipe();
    engine.AddPipe(pipe);
    EasySocket peer(SOCKET_TCP);
    SocketAddress address;
    EasySocket::MakeInetAddress(address, "127.0.0.1", server.LocalPort());
    if (peer.ConnectTry(address, 5000) != ES_NO_ERROR || server.Accept(pipe->Socket(), 5000) != ES_NO_ERROR) {
        std::abort();
    }
    uint32_t kind = data[0] % 6;
    for (int i = 0; i < 4; ++i) {
        pipe->AddInCmd(new RecvPrefCmd(true, kind, false));
    }
    int32_t sent = 0;
    peer.Send(data + 1, int32_t(size - 1), sent, 5000);
    peer.Close();

    size_t delivered = 0;
    for (int round = 0; round < 100000 && !pipe->Killed(); ++round) {
        engine.ServiceAllPipes();
        while (std::unique_ptr<PipeCmd> done = pipe->PopInDone()) {
            auto* message = static_cast<RecvPrefCmd*>(done.get());
            if (message->bytesReceived < 0 || message->bytesReceived > RecvPrefCmd::kMaxBody) {
                std::abort();
            }
            delivered += size_t(message->prefixSize) + size_t(message->bytesReceived);
            pipe->AddInCmd(new RecvPrefCmd(true, kind, false));
        }
    }
    if (!pipe->Killed() || delivered > size - 1) {
        std::abort();
    }
    return 0;
}
