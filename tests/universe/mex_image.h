// Builds small mesh extension images for the tests, chunk by chunk.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// An image is a 12-byte header, with the magic in bytes 0 to 7 and the chunk count in 10 and 11,
// low byte first. Chunks follow, each with a 16-byte head of type, name and data size.
struct MexImage {
    std::vector<uint8_t> bytes;
    uint16_t count = 0;

    explicit MexImage(const char* magic = "mannngo")
    {
        bytes.assign(12, 0);
        std::memcpy(bytes.data(), magic, std::strlen(magic) < 8 ? std::strlen(magic) : 8);
    }
    // Appends a chunk whose data are the reals, then the extra bytes.
    MexImage& chunk(const char* type, const char* name, std::initializer_list<float> reals,
                    const std::string& extra = std::string())
    {
        uint8_t head[16] = {};
        // The type has 4 bytes and the name 8; a longer text would run into the next field.
        std::memcpy(head, type, std::strlen(type));
        std::memcpy(head + 4, name, std::strlen(name));
        uint32_t size = uint32_t(reals.size() * 4 + extra.size());
        for (int i = 0; i < 4; ++i) {
            head[12 + i] = uint8_t(size >> (8 * i));
        }
        bytes.insert(bytes.end(), head, head + 16);
        for (float v : reals) {
            uint8_t b[4];
            std::memcpy(b, &v, 4);
            bytes.insert(bytes.end(), b, b + 4);
        }
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        return setCount(uint16_t(count + 1));
    }
    // Changes the stored count alone, so a test can make it disagree with the chunks present.
    MexImage& setCount(uint16_t n)
    {
        count = n;
        bytes[10] = uint8_t(n);
        bytes[11] = uint8_t(n >> 8);
        return *this;
    }
};
