// Internet lobby: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Launches the internet lobby task (every 0.25 s), paused.
void mgStartup();
void mgShutdown();
// The chat room's routing-server connection closed (service thread).
void chatRoomClosed();
// Enters the internet lobby's screens from the main menu (returning 0) or
// from a game.
void mgEnterScreens(int32_t returning);
// Shows a message in the lobby's message box; the stand-in keeps the text
// in mgMessageBoxText.
void mgShowMessageBox(const char* text);
extern const char* mgMessageBoxText;
// Leaves the internet lobby's session.
void mgEndOnlineSession();
// The two texts of the lobby's message screen.
void mgSetMessageTexts(const char* first, const char* second);
// Shows one of the lobby's screens.
void mgShowScreen(int32_t screen);
