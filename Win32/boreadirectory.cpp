// Directory queries of the glue object: the service root's server lists,
// then the game directory of chat rooms and factory servers.
//
// The first query goes in plain to a directory server of the settings and
// names the auth, event and firewall servers and the valid version texts;
// once the auth servers are known the game directory is asked for, under
// the directory session key of a peer login.  One query is in flight at a
// time: the directory pipe is its mark.
#include <string>

#include "Win32/boreadirectorynames.h"
#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/msg/Dir/SMsgDirG2GetEntity.h"
#include "net/netglue.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

constexpr uint32_t kServersGetFlags = 0x0600061B;
constexpr uint32_t kGameDirectoryGetFlags = 0x0602063E;

// The data-object types asked for with the game directory, in order.
constexpr const char* kGameDirectoryTypes[] = {
    BOREA_TYPE_DESCRIPTION,         BOREA_TYPE_ROOM_FLAGS,          BOREA_TYPE_CLIENT_COUNT,
    BOREA_TYPE_FACTORY_CURRENT,     BOREA_TYPE_FACTORY_TOTAL,       BOREA_TYPE_UPTIME,
};

SMsgDirG2GetEntity boreaDirectoryQuery(const char16_t* path, uint32_t getFlags)
{
    SMsgDirG2GetEntity query(0, true);
    query.SetPath(path);
    query.SetGetFlags(getFlags);
    return query;
}

} // namespace

int32_t BoreaInterface::DirServerCount()
{
    return DIRSERVER_NUM < 1 ? 1
           : DIRSERVER_NUM > NETGLUE_SERVERS_MAX ? NETGLUE_SERVERS_MAX
                                                              : DIRSERVER_NUM;
}

bool BoreaInterface::DirServerAddress(SocketAddress& address)
{
    mDirIndex %= DirServerCount();
    char host[NETGLUE_HOST_CAPACITY];
    std::snprintf(host, sizeof host, "%s", DIRSERVER_IPSTRINGS.hosts[mDirIndex]);
    return EasySocket::MakeInetAddress(address, host, DIRSERVER_PORTS.ports[mDirIndex]) == ES_NO_ERROR;
}

void BoreaInterface::RequestDirectory()
{
    // Held throughout, so that two callers cannot both start a query.
    BoreaLock main(mMainLock);
    if (mDirPipe) {
        boreaLogPrint("NOTE: BoreaInterface::RequestDirectory already in progress.");
        return;
    }
    if (mAuthCount == 0) {
        DirHandleGetBoreaServers();
    } else if (mDirSessionKey) {
        DirHandleGetOVDirectory();
    } else {
        StartPeerLogin();
    }
}

void BoreaInterface::DirHandleGetBoreaServers()
{
    BoreaLock main(mMainLock);
    bool unreachable = false;
    boreaGuarded("DirHandleGetBoreaServers", [&] {
        SMsgDirG2GetEntity query = boreaDirectoryQuery(u"/BoreaServers", kServersGetFlags);
        query.AddRequestedType(boreaDataType(BOREA_TYPE_VALID_VERSIONS));
        query.Encode();
        SocketAddress address{};
        if (!DirServerAddress(address)) {
            boreaLogPrint("FAIL: BoreaInterface::DirHandleGetBoreaServers cannot resolve %s.",
                          DIRSERVER_IPSTRINGS.hosts[mDirIndex]);
            unreachable = true;
            return;
        }
        mDirPipe = SendMsg(address, query, SOCKET_TCP, 5);
        if (!mDirPipe) {
            boreaLogPrint("FAIL: BoreaInterface::DirHandleGetBoreaServers!");
        }
    });
    main.Leave();
    if (unreachable) {
        DirFailOver();
    }
}

void BoreaInterface::DirHandleGetOVDirectory()
{
    BoreaLock main(mMainLock);
    boreaGuarded("DirHandleGetOVDirectory", [&] {
        if (!mDirSessionKey) {
            boreaLogPrint("FAIL: Don't have session key.");
            return;
        }
        SMsgDirG2GetEntity query = boreaDirectoryQuery(u"/Ostravine", kGameDirectoryGetFlags);
        for (const char* type : kGameDirectoryTypes) {
            query.AddRequestedType(boreaDataType(type));
        }
        query.Encode();
        std::unique_ptr<BaseMessage> sealed;
        if (!EncryptMessage(query, sealed, *mDirSessionKey, mDirSessionId, &mDirOutSequence)) {
            boreaLogPrint("FAIL: Failed to encrypt get dir message.");
            return;
        }
        if (mDirPipe) {
            if (!SendMsg(mDirPipe, *sealed, 4)) {
                boreaLogPrint("FAIL: BoreaInterface::DirHandleGetOVDirectory!");
            }
            return;
        }
        SocketAddress address{};
        if (DirServerAddress(address)) {
            mDirPipe = SendMsg(address, *sealed, SOCKET_TCP, 5);
        }
        if (!mDirPipe) {
            boreaLogPrint("FAIL: BoreaInterface::DirHandleGetOVDirectory!");
        }
    });
}

void BoreaInterface::HandleDirMultiEntityReply(SocketPipe* pipe, const SmallMessage& message)
{
    BoreaLock main(mMainLock);
    if (pipe == mDirPipe) {
        mDirPipe = nullptr;
    }
    const bool haveAuthServers = mAuthCount > 0;
    main.Leave();
    const bool read = boreaGuarded("HandleDirMultiEntityReply", [&] {
        SMsgDirG2MultiEntityReply reply(message);
        reply.Decode();
        if (reply.Status() < 0) {
            boreaLogPrint("BoreaInterface::HandleDirMultiEntityReply message - Request FAILED!  Status = %d",
                          int(reply.Status()));
            return;
        }
        boreaLogPrint("BoreaInterface::HandleDirMultiEntityReply DirG2MultiEntityReply message - Request OK.");
        if (haveAuthServers) {
            boreaLogPrint("BoreaInterface::HandleDirMultiEntityReply Dumping Channel Reply: %d Entities",
                          int(reply.Entities().size()));
            DirHandleServerList(reply);
            return;
        }
        if (reply.Entities().empty()) {
            return;
        }
        boreaLogPrint("BoreaInterface::HandleDirMultiEntityReply Got auth server list and valid version info.");
        const std::string versionsType = boreaDataType(BOREA_TYPE_VALID_VERSIONS);
        for (const DirEntity& entity : reply.Entities()) {
            if (entity.Type() != DirEntity::kDirectory) {
                continue;
            }
            if (const QORCommon::DataObject* versions = boreaFindDataObject(entity, versionsType)) {
                netglueValidVersionsSet(versions->Data().c_str());
                break;
            }
        }
        DirHandleServiceLists(reply);
        BoreaLock again(mMainLock);
        if (mAuthPending && mAuthCount > 0) {
            mAuthPending = false;
            const std::string user = mUserName, password = mPassword, newPassword = mNewPassword;
            const bool create = mCreateAccount;
            again.Leave();
            Authenticate(user, password, newPassword, create);
        }
    });
    if (read) {
        ResetDirFailOver();
    } else {
        DirFailOver();
    }
}

void BoreaInterface::DirHandleServiceLists(const SMsgDirG2MultiEntityReply& reply)
{
    struct ServiceList {
        const char* name;
        std::array<SocketAddress, 10>* servers;
        int32_t* count;
        const char* full;
    };
    const ServiceList lists[] = {
        {"AuthServer", &mAuthServers, &mAuthCount, "Too many auth servers."},
        {"BoreaEventServer", &mEventServers, &mEventCount, "Too many event servers."},
        {"BoreaFirewallDetector", &mFirewallServers, &mFirewallCount, "Too many firewall servers."},
    };
    BoreaLock main(mMainLock);
    for (const DirEntity& entity : reply.Entities()) {
        const BoreaListedEntity listed = boreaListEntity(entity);
        for (const ServiceList& list : lists) {
            if (!listed.addressed || listed.name != list.name) {
                continue;
            }
            if (*list.count >= int32_t(list.servers->size())) {
                boreaLogPrint("%s", list.full);
            } else {
                (*list.servers)[size_t((*list.count)++)] = listed.address;
            }
        }
    }
}
