// Leaving the credits that a test showed, their task included.
#pragma once

// Ends the credits as a game link ends them in the game (the page freed, the
// render task resumed) and stops the credits task, whether or not the test
// has the scheduler running; returns how many credits tasks were live.
int creditsLeave();
