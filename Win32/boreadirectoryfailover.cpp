// Fail-over between the servers of one kind: when a server fails, the next
// one of its list is tried, until every one of them has failed once; then
// the lobby is told and the count starts again.  An answer that shows the
// server works resets its list's count.
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "net/mg.h"
#include "net/netglue.h"

using namespace QORMisc;

namespace {

// One failure more on a list of count servers: true, with index at the next
// server, while some server has not failed yet.
bool boreaAdvance(int32_t& tries, int32_t& index, int32_t count)
{
    if (++tries < count) {
        index = (index + 1) % count;
        return true;
    }
    return false;
}

} // namespace

void BoreaInterface::ClosePipe(SocketPipe* pipe)
{
    if (pipe) {
        pipe->AddOutCmd(new CloseCmd(false, false, 0, false));
    }
}

void BoreaInterface::AuthFailOver()
{
    BoreaLock main(mMainLock);
    if (mAuthCount > 0 && boreaAdvance(mAuthTries, mAuthIndex, mAuthCount)) {
        boreaLogPrint("BoreaInterface::AuthFailOver Trying %s", AddressText(mAuthServers[size_t(mAuthIndex)]));
        const std::string user = mUserName, password = mPassword;
        main.Leave();
        Authenticate(user, password, std::string(), false);
        return;
    }
    boreaLogPrint("BoreaInterface::AuthFailOver FAILED all %d authservers.", int(mAuthCount));
    mAuthTries = 0;
    main.Leave();
    mgServiceDown();
}

void BoreaInterface::DirFailOver()
{
    BoreaLock main(mMainLock);
    if (mDirPipe) {
        ClosePipe(mDirPipe);
        mDirPipe = nullptr;
    }
    // The session key belongs to the connection that failed.
    mDirSessionKey.reset();
    if (boreaAdvance(mDirTries, mDirIndex, DirServerCount())) {
        boreaLogPrint("BoreaInterface::DirFailOver Trying %s:%d", DIRSERVER_IPSTRINGS.hosts[mDirIndex],
                      int(DIRSERVER_PORTS.ports[mDirIndex]));
        main.Leave();
        RequestDirectory();
        return;
    }
    boreaLogPrint("BoreaInterface::DirFailOver FAILED all %d dir servers.", int(DirServerCount()));
    mDirTries = 0;
    main.Leave();
    mgDirectoryFailed();
}

void BoreaInterface::FactFailOver()
{
    BoreaLock main(mMainLock);
    mFactSessionKey.reset();
    if (mChosenFactory) {
        boreaLogPrint("BoreaInterface::FactFailOver The chosen factory server failed.");
        mFactTries = 0;
        main.Leave();
        mgFactoryFailed();
        return;
    }
    if (mFactCount > 0 && boreaAdvance(mFactTries, mFactIndex, mFactCount)) {
        boreaLogPrint("BoreaInterface::FactFailOver Trying %s", AddressText(mFactServers[size_t(mFactIndex)]));
        main.Leave();
        // The room is read under the factory lock, which is left before the
        // restart takes the main lock.
        BoreaLock factory(mFactoryLock);
        const std::u16string name = mRoomName, description = mRoomDescription, password = mRoomPassword;
        const bool game = mRoomIsGame;
        factory.Leave();
        StartRoutingServer(name, description, &password, game, nullptr);
        return;
    }
    boreaLogPrint("BoreaInterface::FactFailOver FactFailOver FAILED all %d factory servers.", int(mFactCount));
    mFactTries = 0;
    main.Leave();
    BoreaLock factory(mFactoryLock);
    const bool game = mRoomIsGame;
    factory.Leave();
    if (game) {
        mgFactoryFailed();
    } else {
        chatRoomCreateReply(-1);
    }
}

void BoreaInterface::FirewallFailOver()
{
    BoreaLock main(mMainLock);
    if (mFirewallCount > 0 && boreaAdvance(mFirewallTries, mFirewallIndex, mFirewallCount)) {
        boreaLogPrint("BoreaInterface::FirewallFailOver Trying %s",
                      AddressText(mFirewallServers[size_t(mFirewallIndex)]));
        main.Leave();
        FirewallDetect();
        return;
    }
    // The firewall state stays as the option set it.
    boreaLogPrint("BoreaInterface::FirewallFailOver FAILED all %d firewall servers.", int(mFirewallCount));
}

void BoreaInterface::ResetAuthFailOver()
{
    boreaLogPrint("BoreaInterface::ResetAuthFailOver");
    BoreaLock main(mMainLock);
    mAuthTries = 0;
}

void BoreaInterface::ResetDirFailOver()
{
    boreaLogPrint("BoreaInterface::ResetDirFailOver");
    BoreaLock main(mMainLock);
    mDirTries = 0;
}

void BoreaInterface::ResetFactFailOver()
{
    boreaLogPrint("BoreaInterface::ResetFactFailOver");
    BoreaLock main(mMainLock);
    mFactTries = 0;
}
