// In-game chat: stand-in until the module is built; each call is only logged.
#pragma once

// Moves chat lines received while loading into the chat history.
void chatPendingFlush();
