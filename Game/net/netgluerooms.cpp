// The room and server arrays that the service thread fills from directory
// replies, and the chat room this machine is in or is joining.
#include "net/netglue.h"

NetglueRoomArray netglueRooms;
std::mutex netglueChannelMutex;
NetglueServerArray netglueServers;
std::mutex netglueServerMutex;

// Per session: the chat room's name and description.
static std::mutex chatRoomMutex;
static uint16_t chatRoomNameText[NETGLUE_GAME_NAME_CHARS];
static uint16_t chatRoomDescriptionText[NETGLUE_GAME_NAME_CHARS];

void chatRoomSet(const uint16_t* name, const uint16_t* description)
{
    std::lock_guard<std::mutex> lock(chatRoomMutex);
    netglueWideCopy(chatRoomNameText, NETGLUE_GAME_NAME_CHARS, name);
    netglueWideCopy(chatRoomDescriptionText, NETGLUE_GAME_NAME_CHARS, description);
}

void chatRoomClear()
{
    std::lock_guard<std::mutex> lock(chatRoomMutex);
    std::memset(chatRoomNameText, 0, sizeof chatRoomNameText);
    std::memset(chatRoomDescriptionText, 0, sizeof chatRoomDescriptionText);
}

void chatRoomName(uint16_t out[NETGLUE_GAME_NAME_CHARS])
{
    std::lock_guard<std::mutex> lock(chatRoomMutex);
    std::memcpy(out, chatRoomNameText, sizeof chatRoomNameText);
}

void chatRoomDescription(uint16_t out[NETGLUE_GAME_NAME_CHARS])
{
    std::lock_guard<std::mutex> lock(chatRoomMutex);
    std::memcpy(out, chatRoomDescriptionText, sizeof chatRoomDescriptionText);
}
