// Arbitrary bytes as the settings file: every value kept must be well formed
// and the file written from them must read back to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<PlatSetting> settings = platSettingsParse(reinterpret_cast<const char*>(data), size);
    std::string text = platSettingsFormat(settings);
    std::vector<PlatSetting> again = platSettingsParse(text.data(), text.size());
    if (again.size() != settings.size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < settings.size(); i++) {
        if (again[i].name != settings[i].name || again[i].isString != settings[i].isString ||
            again[i].dword != settings[i].dword || again[i].text != settings[i].text) {
            __builtin_trap();
        }
    }
    return 0;
}
