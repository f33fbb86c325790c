// JPEG pictures of solid blocks, encoded with libjpeg at full quality: the
// sample data's slides and the tests' own pictures.
#pragma once
#include <cstdint>
#include <vector>

// A width x height picture whose left half is the first colour and right
// half the second (0xRRGGBB each).
std::vector<uint8_t> jpegwriteTwoColours(int width, int height, uint32_t left, uint32_t right);
