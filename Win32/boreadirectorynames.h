// The names the directory speaks in: data-object types (UTF-16 on the
// wire, compared and requested by their bytes), the entities' addresses,
// and the lookups of an entity's objects.
#pragma once
#include <cstdint>
#include <string>

#include "lib/msg/Dir/DirEntity.h"
#include "lib/socket/EasySocket.h"

constexpr char BOREA_TYPE_VALID_VERSIONS[] = "OstravineValidVersions";
constexpr char BOREA_TYPE_DESCRIPTION[] = "Description";
constexpr char BOREA_TYPE_ROOM_FLAGS[] = "RoomFlags";
constexpr char BOREA_TYPE_CLIENT_COUNT[] = "__RSClientCount";
constexpr char BOREA_TYPE_FACTORY_CURRENT[] = "__FactCur_RoutingServOVGame";
constexpr char BOREA_TYPE_FACTORY_TOTAL[] = "__FactTotal_RoutingServOVGame";
constexpr char BOREA_TYPE_UPTIME[] = "__ServerUptime";

// The wire form of a data-object type: its characters as UTF-16 units,
// little-endian.
std::string boreaDataType(const char* name);
// The entity's first data object of the type, or null.
const QORCommon::DataObject* boreaFindDataObject(const QORMsg::DirEntity& entity, const std::string& type);
// A service's 6-byte net address (big-endian port, then the IPv4 bytes) as
// an IPv4 socket address; false when the entity holds no such address.
bool boreaEntityAddress(const QORMsg::DirEntity& entity, QORMisc::SocketAddress& address);

// An entity of a listing as the glue sees it, logged as "  Dir: <name>" or
// "  Ser: <name> - <address>".
struct BoreaListedEntity {
    std::string name;
    bool directory = false;
    bool service = false;
    bool addressed = false; // a service with a 6-byte address
    QORMisc::SocketAddress address{};
};
BoreaListedEntity boreaListEntity(const QORMsg::DirEntity& entity);
