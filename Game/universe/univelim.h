// Player elimination and game end: stand-in until it is built; each call is only logged.
#pragma once

// Composes and shows the winner banner.
void univGameOverBanner();
