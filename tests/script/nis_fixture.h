// Cinematics tests: scenes written with the scene writer, a data folder of
// their own for nisLoad, and scripts read from text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/file.h"
#include "niswrite/niswrite.h"
#include "script/nislocal.h"
#include "tests/support/temp_folder.h"

inline niswrite::Key nisKey(float t, float x = 0, float y = 0, float z = 0, float rx = 0, float ry = 0, float rz = 0)
{
    return {t, x, y, z, rx, ry, rz};
}

inline niswrite::Object nisObject(uint32_t category, const std::string& name, std::vector<niswrite::Key> keys,
                                  const std::string& parent = "")
{
    niswrite::Object o;
    o.category = category;
    o.name = name;
    o.parent = parent;
    o.keys = std::move(keys);
    return o;
}

// A scene file "nis\test.nis" (and scripts beside it) in a folder of its
// own, made the data path while it lives.
class TempFolderScene {
public:
    explicit TempFolderScene(const std::vector<uint8_t>& bytes)
    {
        folder_.write("nis/test.nis", std::string(bytes.begin(), bytes.end()));
        fileBasePathSet((folder_.path() + "/").c_str());
    }
    ~TempFolderScene() { fileBasePathSet(OV_BINARY_DIR "/data/"); }
    TempFolderScene(const TempFolderScene&) = delete;
    TempFolderScene& operator=(const TempFolderScene&) = delete;
    const char* name() const { return "nis\\test.nis"; }
    void write(const std::string& name, const std::string& text) const { folder_.write(name, text); }

private:
    TempFolder folder_;
};

// Stops the cinematic the task plays, if any, frees its scene and forgets
// the end callback and the game-end state.
inline void nisCurrentStop()
{
    if (nisCurrentPlaying != nullptr) {
        nisStop(nisCurrentPlaying);
        nisDelete(nisCurrentHeader);
        nisCurrentPlaying = nullptr;
        nisCurrentHeader = nullptr;
    }
    nisEndCallback = nullptr;
    nisGameEndReset();
}

// Reads script lines into the header's events as nisLoad does.
inline void nisScriptFromText(NisHeader* header, std::string text)
{
    FILE* stream = fmemopen(text.data(), text.size(), "r");
    nisScriptBegin(header);
    tweakStreamLoad("", "test.script", stream, nisScriptTable);
    nisScriptEnd();
    std::fclose(stream);
}
