// Screenshots and pictures: numbered JPEG screenshots, and the reader of
// uncompressed 24-bit BMP pictures (the scenario pictures).  Main thread.
//
// Screenshots are "shot%04d.jpg" in "screenshots\" below the working folder,
// or in "\screenshots\" below the data folder when "OV_Data" is set.  The
// folder is not made: without it no screenshot is written, and nothing said.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/file.h"

// Size of a BMP's file and information headers.
constexpr size_t BMP_HEADER_SIZE = 54;

// Writes the next screenshot from RGB pixels of the whole screen, bottom row
// first as GL reads them; turns the rows over in place.
void shotSave(uint8_t* pixels, int32_t width, int32_t height);
// Turns rows of pitch bytes over in place (row i with row height - 1 - i).
void shotRowsFlip(uint8_t* rows, size_t pitch, int32_t height);
// Appends the first free screenshot name to the folder path (capacity bytes
// with the terminator; false, path unchanged, when it would not fit).
bool shotNameFind(char* path, size_t capacity);

// Opens a BMP through the file module and reads its headers; the open file
// when it is an uncompressed 24-bit picture, else 0 (and the file closed).
FileHandle bmpHeaderRead(uint8_t header[BMP_HEADER_SIZE], const char* path);
// Reads the pixels after the headers as ColorRGBA words with alpha 255, top
// row first, and closes the file.  False when the header's size is empty,
// upside down (negative height), larger than capacity words, or the file ends
// early; the rows read by then stay in the buffer.
bool bmpPixelsRead(uint32_t* pixels, size_t capacity, FileHandle file, const uint8_t header[BMP_HEADER_SIZE]);
