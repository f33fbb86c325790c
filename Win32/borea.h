// Online-service glue entry points: stand-in until the glue is built, for the
// game's modules.  Until the glue exists it is never started.  Once started it
// registers boreaServicePipes with the scheduler's pump hook (core/task.h),
// which services the connection engine's socket pipes before every task the
// scheduler considers, and its shutdown takes the hook back.
#pragma once
#include <cstdint>

// Services every socket pipe of the connection engine once.
int32_t boreaServicePipes();
// Closes the service log, stops the glue thread and deletes the glue object.
void boreaShutdown();
