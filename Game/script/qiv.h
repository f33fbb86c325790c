// Mission script runtime: stand-in until the module is built; each call is only logged.
#pragma once

// The mission script step.
void qivTick();
