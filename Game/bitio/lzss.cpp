// The compressor finds the longest match among all window positions through
// a binary search tree of the 17-byte strings that start at each position,
// ordered by unsigned byte-wise comparison and updated as the window slides.
// Node 0 stands for "none", so position 0 never enters the tree and a match
// can never be mistaken for the end token.
#include "bitio/lzss.h"

#include <cstdlib>
#include <cstring>

enum : int {
    LZSS_WINDOW = 4096,
    LZSS_WINDOW_MASK = LZSS_WINDOW - 1,
    LZSS_POSITION_BITS = 12,
    LZSS_LENGTH_BITS = 4,
    LZSS_LOOK_AHEAD = 17,
    LZSS_BREAK_EVEN = 1,
    LZSS_ROOT = LZSS_WINDOW,
    LZSS_NONE = 0,
};

struct LzssNode {
    int parent;
    int smaller;
    int larger;
};

// Window and search tree of the stream being compressed or expanded;
// cleared at the start of every stream.
static uint8_t lzssWindow[LZSS_WINDOW];
static LzssNode lzssTree[LZSS_WINDOW + 1];

static void lzssChildSet(int parent, int oldChild, int newChild)
{
    if (lzssTree[parent].larger == oldChild) {
        lzssTree[parent].larger = newChild;
    } else {
        lzssTree[parent].smaller = newChild;
    }
}

// newNode (a child of node, or none) takes node's place under node's parent.
static void lzssNodeContract(int node, int newNode)
{
    int parent = lzssTree[node].parent;
    if (newNode != LZSS_NONE) {
        lzssTree[newNode].parent = parent;
    }
    lzssChildSet(parent, node, newNode);
    lzssTree[node].parent = LZSS_NONE;
}

// newNode takes node's place with its parent and children; node leaves the tree.
static void lzssNodeReplace(int node, int newNode)
{
    int parent = lzssTree[node].parent;
    lzssChildSet(parent, node, newNode);
    lzssTree[newNode] = lzssTree[node];
    if (lzssTree[newNode].smaller != LZSS_NONE) {
        lzssTree[lzssTree[newNode].smaller].parent = newNode;
    }
    if (lzssTree[newNode].larger != LZSS_NONE) {
        lzssTree[lzssTree[newNode].larger].parent = newNode;
    }
    lzssTree[node].parent = LZSS_NONE;
}

static void lzssNodeDelete(int node)
{
    if (node == LZSS_NONE || lzssTree[node].parent == LZSS_NONE) {
        return;
    }
    if (lzssTree[node].larger == LZSS_NONE) {
        lzssNodeContract(node, lzssTree[node].smaller);
    } else if (lzssTree[node].smaller == LZSS_NONE) {
        lzssNodeContract(node, lzssTree[node].larger);
    } else {
        int replacement = lzssTree[node].smaller;
        while (lzssTree[replacement].larger != LZSS_NONE) {
            replacement = lzssTree[replacement].larger;
        }
        lzssNodeDelete(replacement);
        lzssNodeReplace(node, replacement);
    }
}

static void lzssNodeLeaf(int node, int parent)
{
    lzssTree[node] = {parent, LZSS_NONE, LZSS_NONE};
}

// Inserts node into the tree; returns the longest match length found (a later
// node of equal length wins) and its position in matchPosition.
static int lzssNodeInsert(int node, int* matchPosition)
{
    if (node == LZSS_NONE) {
        return 0;
    }
    int test = lzssTree[LZSS_ROOT].larger;
    if (test == LZSS_NONE) {
        lzssTree[LZSS_ROOT].larger = node;
        lzssNodeLeaf(node, LZSS_ROOT);
        return 0;
    }
    int best = 0;
    for (;;) {
        int i = 0;
        int delta = 0;
        for (; i < LZSS_LOOK_AHEAD; ++i) {
            delta = int(lzssWindow[(node + i) & LZSS_WINDOW_MASK]) - int(lzssWindow[(test + i) & LZSS_WINDOW_MASK]);
            if (delta != 0) {
                break;
            }
        }
        if (i >= best) {
            best = i;
            *matchPosition = test;
            if (best >= LZSS_LOOK_AHEAD) {
                lzssNodeReplace(test, node);
                return best;
            }
        }
        int* child = delta >= 0 ? &lzssTree[test].larger : &lzssTree[test].smaller;
        if (*child == LZSS_NONE) {
            *child = node;
            lzssNodeLeaf(node, test);
            return best;
        }
        test = *child;
    }
}

void lzssCompressStream(FILE* input, BitFile* output)
{
    std::memset(lzssWindow, 0, sizeof lzssWindow);
    std::memset(lzssTree, 0, sizeof lzssTree);
    int remaining = 0;
    for (; remaining < LZSS_LOOK_AHEAD; ++remaining) {
        int byte = getc_unlocked(input);
        if (byte == EOF) {
            break;
        }
        lzssWindow[1 + remaining] = uint8_t(byte);
    }
    int position = 1;
    lzssTree[LZSS_ROOT].larger = position;
    lzssNodeLeaf(position, LZSS_ROOT);
    int matchLength = 0;
    int matchPosition = 0;
    while (remaining > 0) {
        if (matchLength > remaining) {
            matchLength = remaining;
        }
        int advance = 0;
        if (matchLength <= LZSS_BREAK_EVEN) {
            bitioPutBit(output, 1);
            bitioPutBits(output, lzssWindow[position], 8);
            advance = 1;
        } else {
            bitioPutBit(output, 0);
            bitioPutBits(output, uint32_t(matchPosition), LZSS_POSITION_BITS);
            bitioPutBits(output, uint32_t(matchLength - 2), LZSS_LENGTH_BITS);
            advance = matchLength;
        }
        for (int i = 0; i < advance; ++i) {
            int incoming = (position + LZSS_LOOK_AHEAD) & LZSS_WINDOW_MASK;
            lzssNodeDelete(incoming);
            int byte = getc_unlocked(input);
            if (byte == EOF) {
                remaining--;
            } else {
                lzssWindow[incoming] = uint8_t(byte);
            }
            position = (position + 1) & LZSS_WINDOW_MASK;
            if (remaining > 0) {
                matchLength = lzssNodeInsert(position, &matchPosition);
            }
        }
    }
    bitioPutBit(output, 0);
    bitioPutBits(output, 0, LZSS_POSITION_BITS);
}

static int32_t lzssExpandRun(BitRun* input, void* buffer, int32_t capacity);

int32_t lzssExpandToBuffer(BitFile* input, void* buffer, int32_t capacity)
{
    BitRun run = bitioRunBegin(input);
    const int32_t produced = lzssExpandRun(&run, buffer, capacity);
    bitioRunEnd(&run);
    return produced;
}

static int32_t lzssExpandRun(BitRun* input, void* buffer, int32_t capacity)
{
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(lzssWindow, 0, sizeof lzssWindow);
    int32_t produced = 0;
    int position = 1;
    for (;;) {
        // The flag and the next 8 bits at once: a literal's byte or the top
        // of a match's position (every token has at least 8 more bits).
        const uint32_t head = bitioRunTake(input, 9);
        if (input->failed) {
            return LZSS_DAMAGED;
        }
        if ((head & 0x100u) != 0) {
            if (produced >= capacity) {
                return LZSS_DAMAGED;
            }
            const auto byte = uint8_t(head);
            out[produced++] = byte;
            lzssWindow[position] = byte;
            position = (position + 1) & LZSS_WINDOW_MASK;
            continue;
        }
        const int source =
            int(((head & 0xFFu) << (LZSS_POSITION_BITS - 8)) | bitioRunTake(input, LZSS_POSITION_BITS - 8));
        if (input->failed) {
            return LZSS_DAMAGED;
        }
        if (source == 0) {
            return produced;
        }
        int length = int(bitioRunTake(input, LZSS_LENGTH_BITS)) + 2;
        if (input->failed || capacity - produced < length) {
            return LZSS_DAMAGED;
        }
        // Byte by byte a match may read what it wrote itself.  When neither
        // span wraps and the destination runs at least the length ahead of
        // the source, no byte read was written by this match: whole copies
        // give the same bytes.
        const int ahead = (position - source) & LZSS_WINDOW_MASK;
        if (source + length <= LZSS_WINDOW && position + length <= LZSS_WINDOW && ahead >= length) {
            std::memcpy(out + produced, lzssWindow + source, size_t(length));
            std::memcpy(lzssWindow + position, out + produced, size_t(length));
            produced += length;
            position = (position + length) & LZSS_WINDOW_MASK;
            continue;
        }
        for (int i = 0; i < length; ++i) {
            uint8_t byte = lzssWindow[(source + i) & LZSS_WINDOW_MASK];
            out[produced++] = byte;
            lzssWindow[position] = byte;
            position = (position + 1) & LZSS_WINDOW_MASK;
        }
    }
}

// A read stream over bytes in memory (an empty one included).
static FILE* lzssMemoryStream(const uint8_t* data, size_t size)
{
    return size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
}

std::vector<uint8_t> lzssCompressBytes(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> packed;
    FILE* in = lzssMemoryStream(data, size);
    char* outData = nullptr;
    size_t outSize = 0;
    FILE* out = open_memstream(&outData, &outSize);
    if (in && out) {
        BitFile* writer = bitioWriterOnStream(out);
        lzssCompressStream(in, writer);
        bitioWriterFinish(writer);
        std::fflush(out);
        packed.assign(outData, outData + outSize);
    }
    if (out) {
        std::fclose(out);
    }
    if (in) {
        std::fclose(in);
    }
    std::free(outData);
    return packed;
}

int32_t lzssExpandBytes(const uint8_t* stream, size_t size, void* buffer, int32_t capacity)
{
    FILE* in = lzssMemoryStream(stream, size);
    if (!in) {
        return LZSS_DAMAGED;
    }
    BitFile* reader = bitioReaderOnStream(in);
    int32_t produced = lzssExpandToBuffer(reader, buffer, capacity);
    bitioReaderFinish(reader);
    std::fclose(in);
    return produced;
}
