// Debug, warning and error reporting.
//
// A formatted report formats the caller's message first and only then puts
// the file and line prefix in front of it, so no character of a file name or
// of a message is ever read as a format directive.
#include "core/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/task.h"
#include "platform/debugger.h"

// Reporting state, per program.
static struct {
    // Zeroed at program start, so it reads as "" until the first error. A fatal error raised while
    // dying is set is not written here.
    char lastError[DEBUG_TEXT_SIZE];
    bool toFile;
    bool breakOn;
    bool dying; // a fatal exit is under way
    DebugOutputs outputs;
} debug;

void debugOutputsSet(const DebugOutputs& outputs)
{
    debug.outputs = outputs;
}

void debugFatalRecovered()
{
    debug.dying = false;
}

[[noreturn]] static void debugProcessExit(int code)
{
    std::exit(code);
}

static void debugFormatV(char* out, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

static void debugFormatV(char* out, const char* format, va_list args)
{
    // A message that is too long returns its full length, not a negative value, and stays cut.
    // After a failure the buffer's content cannot be relied on, so it is emptied.
    if (std::vsnprintf(out, DEBUG_TEXT_SIZE, format, args) < 0) {
        out[0] = '\0';
    }
}

// The length of the UTF-8 character at text (2 to 4 bytes), or 0 when the
// bytes there are no such character (a stray, overlong or surrogate form).
static size_t debugUtf8Length(const unsigned char* text)
{
    const unsigned char lead = text[0];
    // C0 and C1 could only start overlong forms and F5 upwards would pass U+10FFFF; like stray
    // continuation bytes they get length 0, which skips the loop.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // Only the second byte has narrower limits. The raised lower ones after E0 and F0 shut out
    // overlong forms; the reduced upper ones shut out surrogates after ED and values above
    // U+10FFFF after F4. ED A0 80 is refused because A0 is above 9F.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char byte = text[i];
        // The terminating zero is below every lower limit, so a character cut off by the end of
        // the text returns here before anything past the terminator is read.
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

void debugTextEscape(const char* text, char* out, size_t capacity)
{
    if (capacity == 0) {
        return;
    }
    size_t used = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*at) {
        const size_t length = *at < 0x80 ? 1 : debugUtf8Length(at);
        const bool plain = length > 1 || (length == 1 && (*at >= 0x20 || *at == '\n' || *at == '\t') && *at != 0x7F);
        const size_t needed = plain ? length : 4;
        // Stops before a character or escape that would not fit whole, keeping a byte for the
        // terminator: an escape needs 4, so it fits in capacity 5 but not in 4.
        if (used + needed >= capacity) {
            break;
        }
        if (plain) {
            std::memcpy(out + used, at, length);
        } else {
            std::snprintf(out + used, 5, "\\x%02X", unsigned(*at));
        }
        used += needed;
        // A refused lead byte is passed alone and the bytes after it are judged afresh: C3 41
        // becomes "\xC3" and then "A".
        at += plain ? length : 1;
    }
    out[used] = '\0';
}

static void debugPrefixed(char* out, const char* file, int line, const char* kind, const char* text)
{
    // The text is copied here before out is written, so a caller may pass debugLastError() as the
    // text even when out is that same buffer.
    char shown[DEBUG_TEXT_SIZE];
    debugTextEscape(text, shown, sizeof shown);
    // Longer messages are cut on purpose; only a formatting failure needs care.
    if (std::snprintf(out, DEBUG_TEXT_SIZE, "\n%s (%d): %s%s", file ? file : "(null)", line, kind, shown) < 0) {
        out[0] = '\0';
    }
}

void debugPrint(const char* text)
{
    // Text from debugPrefixed is escaped a second time here. Its escapes are plain printable
    // characters and stay as they are, while the file name gets its first pass.
    char shown[DEBUG_TEXT_SIZE];
    debugTextEscape(text, shown, sizeof shown);
    if (debug.outputs.messageOut) {
        debug.outputs.messageOut(0, shown);
    } else {
        std::fputs(shown, stderr);
    }
}

void debugPrintf(const char* format, ...)
{
    char text[DEBUG_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    debugFormatV(text, format, args);
    va_end(args);
    debugPrint(text);
}

void debugWarningPrint(const char* file, int line, const char* text)
{
    char out[DEBUG_TEXT_SIZE];
    debugPrefixed(out, file, line, "Warning- ", text);
    debugPrint(out);
}

void debugWarningPrintf(const char* file, int line, const char* format, ...)
{
    char text[DEBUG_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    debugFormatV(text, format, args);
    va_end(args);
    debugWarningPrint(file, line, text);
}

int debugNonFatalPrint(const char* file, int line, const char* text)
{
    // Must be filled before the box opens, because the box shows debugLastError().
    debugPrefixed(debug.lastError, file, line, "Non-fatal error - ", text);
    bool cancelled = false;
    if (debug.outputs.nonFatalBox) {
        cancelled = debug.outputs.nonFatalBox();
    } else {
        std::fputs(debug.lastError, stderr);
        std::fputs("\n", stderr);
    }
    if (cancelled && debug.breakOn) {
        platDebugBreak();
    }
    return 0;
}

int debugNonFatalPrintf(const char* file, int line, const char* format, ...)
{
    char text[DEBUG_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    debugFormatV(text, format, args);
    va_end(args);
    return debugNonFatalPrint(file, line, text);
}

[[noreturn]] static void debugFatal(const char* file, int line, const char* kind, const char* text)
{
    if (debug.dying) {
        // A fault inside the shutdown of an earlier fatal error: no second shutdown.
        char out[DEBUG_TEXT_SIZE];
        debugPrefixed(out, file, line, kind, text);
        std::fputs(out, stderr);
        std::fputs("\n", stderr);
        std::_Exit(DEBUG_FATAL_EXIT_CODE);
    }
    // Set before any output or shutdown runs, so that a fatal error raised inside them takes the
    // branch above instead of starting over.
    debug.dying = true;
    debugPrefixed(debug.lastError, file, line, kind, text);
    debugPrint(debug.lastError);
    if (debug.breakOn) {
        platDebugBreak();
    }
    if (debug.outputs.fatalExit) {
        debug.outputs.fatalExit(DEBUG_FATAL_EXIT_CODE);
    }
    // Reached when no fatalExit is registered. Unlike _Exit above, the std::exit in
    // debugProcessExit runs exit handlers and static destructors.
    taskLeaveToMain(debugProcessExit, DEBUG_FATAL_EXIT_CODE);
}

void debugFatalExit(const char* file, int line, const char* text)
{
    debugFatal(file, line, "Fatal error - ", text);
}

void debugFatalExitf(const char* file, int line, const char* format, ...)
{
    char text[DEBUG_TEXT_SIZE];
    va_list args;
    va_start(args, format);
    debugFormatV(text, format, args);
    va_end(args);
    debugFatal(file, line, "Fatal Error - ", text);
}

// Returns the live buffer: the next error overwrites it, so a caller that keeps the text must copy
// it.
const char* debugLastError()
{
    return debug.lastError;
}

void debugToFileSet(bool on)
{
    debug.toFile = on;
}

bool debugToFileEnabled()
{
    return debug.toFile;
}

void debugBreakSet(bool on)
{
    debug.breakOn = on;
}

bool debugBreakEnabled()
{
    return debug.breakOn;
}
