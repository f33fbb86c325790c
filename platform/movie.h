// Movies decoded through FFmpeg's libavformat and libavcodec: any file they
// recognise by its content, whatever its name.  Only the picture is decoded;
// a movie's own sound is not played.  One frame is decoded at a time, scaled
// to the player's 640 x 480 picture and copied out in the pixel format asked.
// Frames are numbered from 1, as the player counts them.  Main thread.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PLAT_MOVIE_WIDTH = 640;
constexpr int PLAT_MOVIE_HEIGHT = 480;

struct PlatMovie;

enum class PlatMoviePixels {
    Rgba32, // 4 bytes: R, G, B, A (255)
    Rgb555, // 16-bit words: 5 bits each, red highest
    Rgb565, // 16-bit words: 5, 6 and 5 bits, red highest
    Argb4444, // 16-bit words: 4 bits each, alpha (15) highest, then red, green, blue
};

// Opens a movie; null when the file does not exist or holds no picture
// stream that can be decoded.
PlatMovie* platMovieOpen(const char* path);
void platMovieClose(PlatMovie* movie);

// Number of frames in the movie (counted when it was opened).
uint32_t platMovieFrameCount(const PlatMovie* movie);
// The frame the next decode gives, from 1.
uint32_t platMovieFrameNumber(const PlatMovie* movie);
// Frames per second as a fraction: rate / divisor (divisor at least 1).
uint32_t platMovieFrameRate(const PlatMovie* movie);
uint32_t platMovieFrameRateDivisor(const PlatMovie* movie);

// Decodes the current frame into the movie's picture (once per frame number);
// false when the stream gives no more pictures (the picture is kept).
bool platMovieFrameDecode(PlatMovie* movie);
// Moves on to the next frame number.
void platMovieFrameNext(PlatMovie* movie);

// Copies rows of the last picture decoded into destination at (x, y) with
// pitch bytes a row, clipped to the picture's 640 x 480; nothing before the
// first decode.
void platMovieCopy(const PlatMovie* movie, void* destination, int pitch, int rows, int x, int y,
                   PlatMoviePixels pixels);
