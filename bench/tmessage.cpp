// Service messages: building one field by field (the growth policy keeps
// reallocations rare), reading it back, and sharing copies without copying
// the bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "lib/common/EventLog.h"
#include "lib/msg/tmessage.h"

using namespace QORMsg;

static void MessageEncode(benchmark::State& state)
{
    const int fields = int(state.range(0));
    const std::string name = "Player_Name";
    for (auto _ : state) {
        // Built anew inside the loop, so that every pass pays again for the growth of the message
        // instead of writing into room left by the last one.
        SmallMessage message;
        message.SetServiceType(2);
        message.SetMessageType(36);
        message.Encode();
        for (int i = 0; i < fields; ++i) {
            message.WriteU32(uint32_t(i));
            message.WriteNarrowString(name);
        }
        benchmark::DoNotOptimize(message.Length());
    }
    // One item is an integer and a string together: Arg(16) makes 32 writes a pass and counts 16
    // items.
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(MessageEncode)->Arg(16)->Arg(1024);

static void MessageDecode(benchmark::State& state)
{
    const int fields = int(state.range(0));
    SmallMessage built;
    built.Encode();
    for (int i = 0; i < fields; ++i) {
        built.WriteU32(uint32_t(i));
        built.WriteNarrowString("Player_Name");
    }
    for (auto _ : state) {
        // The bytes are encoded once, before the timing; making a message from them is part of
        // each pass.
        SmallMessage received(built.Length(), built.Bytes());
        received.Decode();
        uint32_t sum = 0;
        for (int i = 0; i < fields; ++i) {
            // The reads keep the order of the writes, integer before string, and both feed the sum
            // so that neither result goes unused.
            sum += received.ReadU32();
            sum += uint32_t(received.ReadNarrowString().size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(MessageDecode)->Arg(16)->Arg(1024);

static void MessageShare(benchmark::State& state)
{
    SmallMessage built;
    built.ReserveLength(64000);
    for (auto _ : state) {
        // The copy ends with each pass, so the time covers its release too.
        SmallMessage copy(built);
        benchmark::DoNotOptimize(copy.Bytes());
    }
}
BENCHMARK(MessageShare);
