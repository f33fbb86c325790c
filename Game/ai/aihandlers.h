// Team event handlers: stand-in until the module is built.  A move's event
// block is kept as its saved image (no slot is armed yet); the dispatcher
// that the team step calls runs no handler.
#pragma once
#include <cstddef>
#include <cstdint>

struct AITeam;

constexpr size_t AIH_BLOCK_BYTES = 160;

struct AIHandlerBlock {
    uint8_t saved[AIH_BLOCK_BYTES];
};

// Clears every event slot (a new move's block).
void aihClearHandlers(AIHandlerBlock* block);
// Runs at most one handler for the team's current move.
void aihCheckEvents(AITeam* team);
// The block in its saved form, and back; false when the saved form names a
// handler outside the table.
void aihHandlersToIndices(uint8_t* saved, const AIHandlerBlock* block);
bool aihHandlersFromIndices(AIHandlerBlock* block, const uint8_t* saved);
