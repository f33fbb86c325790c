// The tunables of the program's start-up scripts as the sample data sets them.
#include "tests/support/start_up_scripts.h"

#include <cstring>

#include "core/mem.h"
#include "core/tweakfiles.h"
#include "orders/parade.h"

namespace {

// The text pointers of the table's copied-text rows, in row order.
std::vector<char*> textsOf(const TweakEntry* table)
{
    std::vector<char*> out;
    for (const TweakEntry* row = table; row->key != nullptr; ++row) {
        if (row->parser == tweakReadStringDup) {
            char* text = nullptr;
            std::memcpy(&text, row->variable, sizeof text);
            out.push_back(text);
        }
    }
    return out;
}

template <typename T> std::vector<unsigned char> bytesOf(const T& object)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
    return {bytes, bytes + sizeof object};
}

} // namespace

StartUpScripts::StartUpScripts(Read read)
    : parades(bytesOf(paradeStations)), hyperspaceCosts(bytesOf(tweakHyperspaceCosts))
{
    for (const TweakStartUpScript& script : tweakStartUpScripts) {
        tables.push_back(std::make_unique<TweakTableKept>(script.table));
        texts.push_back(textsOf(script.table));
    }
    if (read == Read::now) {
        tweakAllFilesLoad();
    }
}

StartUpScripts::~StartUpScripts()
{
    // A text the load copied is freed; the one it replaced was freed by the
    // load, so its row is left empty rather than given the old pointer back.
    std::vector<const TweakEntry*> replaced;
    for (size_t t = 0; t < tables.size(); ++t) {
        size_t i = 0;
        for (const TweakEntry* row = tweakStartUpScripts[t].table; row->key != nullptr; ++row) {
            if (row->parser != tweakReadStringDup) {
                continue;
            }
            char* now = nullptr;
            std::memcpy(&now, row->variable, sizeof now);
            if (now != texts[t][i]) {
                memRelease(now);
                if (texts[t][i] != nullptr) {
                    replaced.push_back(row);
                }
            }
            ++i;
        }
    }
    tables.clear();
    for (const TweakEntry* row : replaced) {
        std::memset(row->variable, 0, sizeof(char*));
    }
    std::memcpy(static_cast<void*>(paradeStations), parades.data(), parades.size());
    std::memcpy(static_cast<void*>(tweakHyperspaceCosts), hyperspaceCosts.data(), hyperspaceCosts.size());
}
