// Online-service glue entry points: stand-in until the glue is built, for the
// game's modules.  Until the glue exists it is never started.
#pragma once
#include <cstdint>

// Nonzero between the glue's start and shutdown: the scheduler then services
// the connection engine's socket pipes before every task it considers.
extern int32_t boreaPumpFlag;

// Services every socket pipe of the connection engine once.
int32_t boreaServicePipes();
// Closes the service log, stops the glue thread and deletes the glue object.
void boreaShutdown();
