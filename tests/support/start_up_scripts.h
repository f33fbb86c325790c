// The tunables of the program's start-up scripts as the sample data sets
// them: every start-up script is read as the program reads it when it
// starts (games begun by tests otherwise run on the compiled defaults, and
// the blob settings, which have none, build no blobs), or by the test itself.  Every variable the
// scripts bind, the parade stations and the hyperspace costs are put back
// when the object goes, and the texts the load copied are freed.  Needs the
// data folder (GameStartEnvironment).
#pragma once
#include <memory>
#include <vector>

#include "tests/support/tweak_kept.h"

class StartUpScripts {
public:
    // Whether the object reads the scripts, or only keeps what they bind for
    // a test that reads them itself.
    enum class Read { now, byTheTest };
    explicit StartUpScripts(Read read = Read::now);
    ~StartUpScripts();
    StartUpScripts(const StartUpScripts&) = delete;
    StartUpScripts& operator=(const StartUpScripts&) = delete;

private:
    std::vector<std::unique_ptr<TweakTableKept>> tables;
    std::vector<std::vector<char*>> texts; // per table, the text pointers before the load
    std::vector<unsigned char> parades;
    std::vector<unsigned char> hyperspaceCosts;
};
