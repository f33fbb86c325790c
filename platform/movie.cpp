/*
 * Plays the video stream of a file through FFmpeg, one picture at a time, and delivers it as 640 x
 * 480 pixels. Opening sets up container and decoder and counts the frames through a second,
 * temporary container. From then on the caller repeats three steps: decode the current frame, copy
 * the picture into its own buffer, and move on to the next number. Decoding runs strictly forward,
 * with no seek or rewind. The scaled RGBA picture stays in the movie, so it can be copied several
 * times and in different pixel layouts.
 */
#include "platform/movie.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Owns every FFmpeg object it points to; movieFree releases them. Members start as null so that a
// half-opened movie can be freed the same way.
struct PlatMovie {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    bool drained = false;         // the decoder was told the stream ended
    uint32_t frameCount = 0;
    uint32_t frameNumber = 1;
    // Numbers start at 1, so 0 means that no picture has been decoded yet.
    uint32_t decodedNumber = 0;   // frame number of the picture held
    // Frames per second are rate over divisor: 30000 and 1001 make about 29.97.
    uint32_t rate = 0;
    uint32_t divisor = 1;
    std::vector<uint8_t> picture; // 640 x 480 RGBA
};

namespace {

// The FFmpeg calls here accept null objects, so this also serves after any failed step of opening.
void movieFree(PlatMovie* movie)
{
    sws_freeContext(movie->scaler);
    av_frame_free(&movie->frame);
    av_packet_free(&movie->packet);
    avcodec_free_context(&movie->codec);
    avformat_close_input(&movie->format);
    delete movie;
}

// Opens the container and finds its picture stream; false when it has none.
bool movieContainerOpen(PlatMovie* movie, const char* path)
{
    if (avformat_open_input(&movie->format, path, nullptr, nullptr) < 0) {
        return false;
    }
    if (avformat_find_stream_info(movie->format, nullptr) < 0) {
        return false;
    }
    movie->stream = av_find_best_stream(movie->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    return movie->stream >= 0;
}

// The frames of the picture stream, counted over its packets.
uint32_t movieFramesCount(const char* path)
{
    // A container of its own is read to the end here, which leaves the read position of the
    // playing movie alone. Only its format member is ever filled, so closing that is enough.
    PlatMovie counter;
    uint32_t frames = 0;
    if (movieContainerOpen(&counter, path)) {
        AVPacket* packet = av_packet_alloc();
        while (packet != nullptr && av_read_frame(counter.format, packet) >= 0) {
            // Counts packets without decoding them, so a packet the decoder later rejects still
            // adds one.
            frames += packet->stream_index == counter.stream ? 1 : 0;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&counter.format);
    return frames;
}

// On failure the parts already allocated stay in the movie, and platMovieOpen frees them.
bool movieDecoderOpen(PlatMovie* movie)
{
    const AVStream* stream = movie->format->streams[movie->stream];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (decoder == nullptr) {
        return false;
    }
    movie->codec = avcodec_alloc_context3(decoder);
    if (movie->codec == nullptr || avcodec_parameters_to_context(movie->codec, stream->codecpar) < 0 ||
        avcodec_open2(movie->codec, decoder, nullptr) < 0) {
        return false;
    }
    // The average rate is preferred, then the stream's base rate. If neither is positive, 25
    // frames a second stands in, which also keeps the divisor from being 0.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) {
        rate = AVRational{25, 1};
    }
    movie->rate = uint32_t(rate.num);
    movie->divisor = uint32_t(rate.den);
    movie->frame = av_frame_alloc();
    movie->packet = av_packet_alloc();
    return movie->frame != nullptr && movie->packet != nullptr;
}

// The next picture of the stream into movie->frame; false at its end.
bool movieFrameReceive(PlatMovie* movie)
{
    // Asks the decoder first and feeds it a packet only when it wants more, because one packet
    // need not yield exactly one picture.
    for (;;) {
        const int received = avcodec_receive_frame(movie->codec, movie->frame);
        if (received == 0) {
            return true;
        }
        // EAGAIN means that the decoder needs input. Any other error, including the end of the
        // stream, finishes the loop, as does a request for input once draining has begun.
        if (received != AVERROR(EAGAIN) || movie->drained) {
            return false;
        }
        if (av_read_frame(movie->format, movie->packet) < 0) {
            movie->drained = true;
            // The null packet starts draining. Decoders that delay their output still hold
            // pictures at this point, and these would otherwise be lost.
            avcodec_send_packet(movie->codec, nullptr);
            continue;
        }
        if (movie->packet->stream_index == movie->stream) {
            avcodec_send_packet(movie->codec, movie->packet);
        }
        // Needed for packets of other streams too, since each successful read hands over a new
        // reference to the data.
        av_packet_unref(movie->packet);
    }
}

// Scales the frame into the 640 x 480 RGBA picture.
bool moviePictureConvert(PlatMovie* movie)
{
    const AVFrame* frame = movie->frame;
    // Returns the same scaler while size and format are unchanged; otherwise it frees the old one
    // and builds another, so the result must replace the stored pointer.
    movie->scaler = sws_getCachedContext(movie->scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                         PLAT_MOVIE_WIDTH, PLAT_MOVIE_HEIGHT, AV_PIX_FMT_RGBA, SWS_POINT, nullptr,
                                         nullptr, nullptr);
    if (movie->scaler == nullptr) {
        return false;
    }
    uint8_t* planes[4] = {movie->picture.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {PLAT_MOVIE_WIDTH * 4, 0, 0, 0};
    sws_scale(movie->scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    return true;
}

// Drops the low bits of each channel without rounding. Red 255, green 128, blue 0 gives 0xFC00 in
// 5-6-5, 0xFF80 in 4-4-4-4 and 0x7E00 in the remaining 5-5-5 layout. The source alpha is ignored,
// and 4-4-4-4 is made fully opaque.
uint16_t moviePixel16(const uint8_t* rgba, PlatMoviePixels pixels)
{
    if (pixels == PlatMoviePixels::Argb4444) {
        return uint16_t(0xF000 | (rgba[0] >> 4) << 8 | (rgba[1] >> 4) << 4 | rgba[2] >> 4);
    }
    if (pixels == PlatMoviePixels::Rgb565) {
        return uint16_t((rgba[0] >> 3) << 11 | (rgba[1] >> 2) << 5 | rgba[2] >> 3);
    }
    return uint16_t((rgba[0] >> 3) << 10 | (rgba[1] >> 3) << 5 | rgba[2] >> 3);
}

} // namespace

PlatMovie* platMovieOpen(const char* path)
{
    if (path == nullptr) {
        return nullptr;
    }
    // This level is global to FFmpeg, so it silences the library for the whole process.
    av_log_set_level(AV_LOG_QUIET);
    auto* movie = new PlatMovie;
    // The order counts: the decoder is chosen from the stream index that opening the container
    // finds.
    if (!movieContainerOpen(movie, path) || !movieDecoderOpen(movie)) {
        movieFree(movie);
        return nullptr;
    }
    movie->frameCount = movieFramesCount(path);
    // 640 * 480 * 4 makes 1228800 bytes, allocated once and overwritten by each decoded frame.
    movie->picture.assign(size_t(PLAT_MOVIE_WIDTH) * PLAT_MOVIE_HEIGHT * 4, 0);
    return movie;
}

void platMovieClose(PlatMovie* movie)
{
    if (movie != nullptr) {
        movieFree(movie);
    }
}

// Unlike platMovieClose, this and the calls below need a non-null movie.
uint32_t platMovieFrameCount(const PlatMovie* movie)
{
    return movie->frameCount;
}

uint32_t platMovieFrameNumber(const PlatMovie* movie)
{
    return movie->frameNumber;
}

uint32_t platMovieFrameRate(const PlatMovie* movie)
{
    return movie->rate;
}

uint32_t platMovieFrameRateDivisor(const PlatMovie* movie)
{
    return movie->divisor;
}

bool platMovieFrameDecode(PlatMovie* movie)
{
    // Repeated calls for one frame number do no work, so a caller may decode on every redraw.
    if (movie->decodedNumber == movie->frameNumber) {
        return true;
    }
    // On failure decodedNumber stays as it was, so the end of the stream leaves the last picture
    // available for copying.
    if (!movieFrameReceive(movie) || !moviePictureConvert(movie)) {
        return false;
    }
    movie->decodedNumber = movie->frameNumber;
    return true;
}

void platMovieFrameNext(PlatMovie* movie)
{
    // Only the number moves. Decoding takes the next picture in stream order, so each number needs
    // one successful decode to keep number and picture in step.
    ++movie->frameNumber;
}

void platMovieCopy(const PlatMovie* movie, void* destination, int pitch, int rows, int x, int y,
                   PlatMoviePixels pixels)
{
    // Before the first successful decode the destination is left as it is.
    if (destination == nullptr || movie->decodedNumber == 0 || x < 0 || y < 0) {
        return;
    }
    const int bytes = pixels == PlatMoviePixels::Rgba32 ? 4 : 2;
    const int height = std::min(rows, PLAT_MOVIE_HEIGHT);
    auto* out = static_cast<uint8_t*>(destination);
    for (int row = 0; row < height; ++row) {
        const uint8_t* in = movie->picture.data() + size_t(row) * PLAT_MOVIE_WIDTH * 4;
        // The pitch is in bytes but x is in pixels. With 2-byte pixels, a pitch of 2048, x 10 and
        // y 5, the first row starts at byte 10260.
        uint8_t* target = out + size_t(y + row) * size_t(pitch) + size_t(x) * size_t(bytes);
        if (bytes == 4) {
            std::memcpy(target, in, size_t(PLAT_MOVIE_WIDTH) * 4);
            continue;
        }
        for (int column = 0; column < PLAT_MOVIE_WIDTH; ++column) {
            const uint16_t word = moviePixel16(in + size_t(column) * 4, pixels);
            // Copying bytes works even when the target is not aligned for 16-bit access; the word
            // is stored in the machine's byte order.
            std::memcpy(target + size_t(column) * 2, &word, 2);
        }
    }
}
