// Keeps the value of every variable a module's tweak table binds and puts
// them back when it goes, so that a test may read a script or change
// tunables without reaching the tests after it.
#pragma once
#include <cstring>
#include <vector>

#include "core/tweak.h"

class TweakTableKept {
public:
    explicit TweakTableKept(const TweakEntry* table) : table(table)
    {
        for (const TweakEntry* row = table; row->key != nullptr; ++row) {
            // A row whose parser keeps its own state binds no variable.
            const auto* bytes = static_cast<const unsigned char*>(row->variable);
            saved.emplace_back(bytes, bytes == nullptr ? bytes : bytes + row->size);
        }
    }
    ~TweakTableKept()
    {
        size_t index = 0;
        for (const TweakEntry* row = table; row->key != nullptr; ++row) {
            const std::vector<unsigned char>& bytes = saved[index++];
            if (row->variable != nullptr) {
                std::memcpy(row->variable, bytes.data(), bytes.size());
            }
        }
    }
    TweakTableKept(const TweakTableKept&) = delete;
    TweakTableKept& operator=(const TweakTableKept&) = delete;

private:
    const TweakEntry* table;
    std::vector<std::vector<unsigned char>> saved;
};
