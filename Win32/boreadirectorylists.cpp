// The game directory's reply: the chat rooms and the factory servers, into
// the lobby's room and server arrays and the glue's factory list.
//
// Entities come in reply order: the chat-room part (routing servers of the
// rooms, and the factories the glue may ask for a routing server) ends at
// the directory "OVDS"; after it come the factories offered for games.
// Each array is written under its own mutex, and never while the glue's
// main lock is held.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "Win32/boreadirectorynames.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/common/StringConv.h"
#include "net/mg.h"
#include "net/netglue.h"

using namespace QORMisc;
using namespace QORMsg;

std::string boreaDataType(const char* name)
{
    std::string bytes;
    for (const char* at = name; *at; ++at) {
        bytes.push_back(*at);
        bytes.push_back('\0');
    }
    return bytes;
}

const QORCommon::DataObject* boreaFindDataObject(const DirEntity& entity, const std::string& type)
{
    for (const QORCommon::DataObject& object : entity.DataObjects()) {
        if (object.DataType() == type) {
            return &object;
        }
    }
    return nullptr;
}

bool boreaEntityAddress(const DirEntity& entity, SocketAddress& address)
{
    const std::string& bytes = entity.NetAddress();
    if (bytes.size() != 6) {
        return false;
    }
    address = {};
    address[0] = 2;
    for (size_t i = 0; i < 6; ++i) {
        address[2 + i] = uint8_t(bytes[i]);
    }
    return true;
}

BoreaListedEntity boreaListEntity(const DirEntity& entity)
{
    BoreaListedEntity listed;
    listed.name = QORCommon::WStringToString(entity.Name());
    listed.directory = entity.Type() == DirEntity::kDirectory;
    listed.service = entity.Type() == DirEntity::kService;
    if (listed.directory) {
        boreaLogPrint("  Dir: %s", listed.name.c_str());
    } else if (listed.service) {
        listed.addressed = boreaEntityAddress(entity, listed.address);
        boreaLogPrint("  Ser: %s - %s", listed.name.c_str(),
                      listed.addressed ? BoreaInterface::AddressText(listed.address) : "(no address)");
    }
    return listed;
}

namespace {

// A UTF-16 text into a row field: at most 31 units, then a 0.
void boreaRowText(uint16_t (&field)[NETGLUE_GAME_NAME_CHARS], const char16_t* text, size_t units)
{
    const size_t count = std::min(units, NETGLUE_GAME_NAME_CHARS - 1);
    std::fill(std::begin(field), std::end(field), uint16_t(0));
    for (size_t i = 0; i < count; ++i) {
        field[i] = uint16_t(text[i]);
    }
}

// A "Description" object's UTF-16 text (an odd last byte is not a unit).
void boreaRowDescription(uint16_t (&field)[NETGLUE_GAME_NAME_CHARS], const DirEntity& entity)
{
    std::u16string text;
    if (const QORCommon::DataObject* object = boreaFindDataObject(entity, boreaDataType(BOREA_TYPE_DESCRIPTION))) {
        const std::string& bytes = object->Data();
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            text.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
        }
    }
    boreaRowText(field, text.data(), text.size());
}

uint32_t boreaU32(const std::string& bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= uint32_t(uint8_t(bytes[i])) << (8 * i);
    }
    return value;
}

// The u32 of the entity's first object of the type, or 0 when it has none
// or it is shorter than 4 bytes; with exact, also 0 when it is longer.
uint32_t boreaObjectU32(const DirEntity& entity, const char* type, bool exact)
{
    const QORCommon::DataObject* object = boreaFindDataObject(entity, boreaDataType(type));
    if (!object || object->Data().size() < 4 || (exact && object->Data().size() != 4)) {
        return 0;
    }
    return boreaU32(object->Data());
}

// The sum of the u32 values of every object of the type.
uint32_t boreaObjectSum(const DirEntity& entity, const char* type)
{
    const std::string wanted = boreaDataType(type);
    uint32_t sum = 0;
    for (const QORCommon::DataObject& object : entity.DataObjects()) {
        if (object.DataType() == wanted && object.Data().size() >= 4) {
            sum += boreaU32(object.Data());
        }
    }
    return sum;
}

void boreaRowAddress(uint8_t (&field)[6], const DirEntity& entity)
{
    std::memset(field, 0, sizeof field);
    if (entity.NetAddress().size() == 6) {
        std::memcpy(field, entity.NetAddress().data(), 6);
    }
}

void boreaFillRoom(NetglueRoom& room, const DirEntity& entity)
{
    boreaRowText(room.name, entity.DisplayName().data(), entity.DisplayName().size());
    boreaRowDescription(room.description, entity);
    room.flags = boreaObjectU32(entity, BOREA_TYPE_ROOM_FLAGS, true);
    room.clientCount = boreaObjectU32(entity, BOREA_TYPE_CLIENT_COUNT, false);
    boreaRowAddress(room.address, entity);
}

void boreaFillServer(NetglueServer& server, const DirEntity& entity)
{
    boreaRowText(server.name, entity.DisplayName().data(), entity.DisplayName().size());
    boreaRowDescription(server.description, entity);
    server.load = boreaObjectSum(entity, BOREA_TYPE_FACTORY_CURRENT);
    server.uptime = boreaObjectU32(entity, BOREA_TYPE_UPTIME, false);
    server.ping = 0;
    boreaRowAddress(server.address, entity);
}

// The row's name as a text, up to its terminator.
std::u16string boreaRowName(const uint16_t (&field)[NETGLUE_GAME_NAME_CHARS])
{
    std::u16string name;
    for (size_t i = 0; i < NETGLUE_GAME_NAME_CHARS && field[i]; ++i) {
        name.push_back(char16_t(field[i]));
    }
    return name;
}

} // namespace

void BoreaInterface::DirHandleServerList(const SMsgDirG2MultiEntityReply& reply)
{
    BoreaLock main(mMainLock);
    const bool takeFactories = mFactCount == 0;
    main.Leave();

    std::vector<SocketAddress> factories;
    std::unique_lock rooms(netglueChannelMutex);
    std::unique_lock servers(netglueServerMutex, std::defer_lock);
    bool gamePart = false;
    int32_t row = 0;
    for (const DirEntity& entity : reply.Entities()) {
        const BoreaListedEntity listed = boreaListEntity(entity);
        const std::string& name = listed.name;
        if (listed.directory) {
            if (!gamePart && name == "OVDS") {
                netglueRooms.count = row;
                netglueRooms.changed = true;
                rooms.unlock();
                servers.lock();
                gamePart = true;
                row = 0;
            }
            continue;
        }
        if (!listed.service) {
            continue;
        }
        if (name == "BoreaFactoryServer" && gamePart) {
            if (row < NETGLUE_ARRAY_ROWS) {
                boreaFillServer(netglueServers.rows[row++], entity);
            }
        } else if (name == "BoreaFactoryServer") {
            if (takeFactories && listed.addressed) {
                if (factories.size() >= mFactServers.size()) {
                    boreaLogPrint("Too many factory servers.");
                } else {
                    factories.push_back(listed.address);
                }
            }
        } else if (name == "BoreaRoutingServer" && !gamePart && row < NETGLUE_ARRAY_ROWS) {
            boreaFillRoom(netglueRooms.rows[row++], entity);
        }
    }
    if (gamePart) {
        netglueServers.count = row;
        netglueServers.changed = true;
        servers.unlock();
    } else {
        netglueRooms.count = row;
        netglueRooms.changed = true;
        rooms.unlock();
    }

    if (takeFactories && !factories.empty()) {
        BoreaLock hold(mMainLock);
        std::copy(factories.begin(), factories.end(), mFactServers.begin());
        mFactCount = int32_t(factories.size());
    }
    chatRoomDirectoryUpdated();

    uint16_t currentName[NETGLUE_GAME_NAME_CHARS];
    chatRoomName(currentName);
    const std::u16string current = boreaRowName(currentName);
    bool found = false;
    SocketAddress roomAddress{};
    rooms.lock();
    for (int32_t i = 0; i < netglueRooms.count && !found; ++i) {
        if (boreaRowName(netglueRooms.rows[i].name) == current) {
            found = true;
            roomAddress[0] = 2;
            std::memcpy(&roomAddress[2], netglueRooms.rows[i].address, 6);
        }
    }
    rooms.unlock();
    if (found) {
        SetRouteAddress(0, roomAddress);
    }
    BoreaLock again(mMainLock);
    const bool startPings = mPingIndex == -1;
    again.Leave();
    chatRoomFound(found);
    if (startPings) {
        PingFactServer();
    }
}
