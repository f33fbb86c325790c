/*
 * Fills the buffer from getrandom, looping because a call may deliver fewer bytes than asked or be
 * interrupted by a signal; any other error aborts.
 */
#include "platform/entropy.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/random.h>

void platEntropyFill(uint8_t* bytes, size_t length)
{
    size_t done = 0;
    while (done < length) {
        ssize_t got = getrandom(bytes + done, length - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fputs("getrandom failed: no entropy source\n", stderr);
            std::abort();
        }
        done += size_t(got);
    }
}
