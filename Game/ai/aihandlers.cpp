// Team event handlers: stand-in until the module is built.
#include "ai/aihandlers.h"

#include <cstring>

#include "core/calllog.h"

void aihClearHandlers(AIHandlerBlock* block)
{
    STANDIN(CALL_LOG_QUIET);
    std::memset(block->saved, 0, AIH_BLOCK_BYTES);
}

void aihCheckEvents(AITeam*)
{
    STANDIN(CALL_LOG_QUIET);
}

void aihHandlersToIndices(uint8_t* saved, const AIHandlerBlock* block)
{
    STANDIN(CALL_LOG_QUIET);
    std::memcpy(saved, block->saved, AIH_BLOCK_BYTES);
}

bool aihHandlersFromIndices(AIHandlerBlock* block, const uint8_t* saved)
{
    STANDIN(CALL_LOG_QUIET);
    std::memcpy(block->saved, saved, AIH_BLOCK_BYTES);
    return true;
}
