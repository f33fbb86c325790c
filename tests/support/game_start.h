// The program's state for starting games from the sample data: the data
// folder and its archive, the language file, the universe module, a
// recording renderer and a private state folder for reports; the front end's
// tables are set up but its screens are not loaded, and no autosave writer is
// registered.  A game still running at the end is ended.
#pragma once
#include "tests/support/fake_gl.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

#include "net/netglue.h"

class GameStartEnvironment {
public:
    GameStartEnvironment();
    ~GameStartEnvironment();
    GameStartEnvironment(const GameStartEnvironment&) = delete;
    GameStartEnvironment& operator=(const GameStartEnvironment&) = delete;
    // The recording renderer, whose answers tests may set.
    FakeGL& renderer() { return gl; }

private:
    FakeGL gl;
    TempFolder folder;
    ScopedEnv state{"XDG_STATE_HOME", folder.path()};
};

// The settings of a one-computer skirmish on the sample data, kept while it
// lives and given back after: no tutorial, no network game, one computer
// player whose personality comes from the fixed seed (so that games started at
// different clock seconds agree), harvesting allowed and starting resources 1.
class OneComputerSkirmish {
public:
    OneComputerSkirmish();
    ~OneComputerSkirmish();
    OneComputerSkirmish(const OneComputerSkirmish&) = delete;
    OneComputerSkirmish& operator=(const OneComputerSkirmish&) = delete;

private:
    GameDescription kept;
    int32_t keptTutorial;
};
