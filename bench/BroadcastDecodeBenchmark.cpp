// Reading a broadcast as every receiver does, by its number of fields. The time grows with
// the fields up to the cap and no further: reading stops there, so a signal of 80,000 fields
// must cost what one of 257 costs. Run under dbus-run-session: a signal is built on a
// connection to the session bus.

#include "platform/app/BroadcastCodec.h"
#include "platform/app/Message.h"

#include <benchmark/benchmark.h>
#include <systemd/sd-bus.h>

#include <string>
#include <vector>

namespace {

constexpr uint32 kLanguageChanged = FourCC("LUUL");

// A sealed signal of the language broadcast with `fields` int32 fields, or null without a
// session bus.
sd_bus_message* Signal(sd_bus* bus, int32 fields)
{
    sd_bus_message* signal = nullptr;
    if (sd_bus_message_new_signal(bus, &signal, BroadcastCodec::kPath, BroadcastCodec::kInterface,
                                  BroadcastCodec::kMember) < 0)
        return nullptr;
    uint32 what = kLanguageChanged;
    sd_bus_message_append_basic(signal, 'u', &what);
    sd_bus_message_open_container(signal, 'a', "{sv}");
    for (int32 i = 0; i < fields; ++i) {
        const std::string name = 'f' + std::to_string(i);
        sd_bus_message_append(signal, "{sv}", name.c_str(), "i", i);
    }
    sd_bus_message_close_container(signal);
    if (sd_bus_message_seal(signal, 1, 0) < 0)
        return sd_bus_message_unref(signal);
    return signal;
}

void BM_ReadBroadcast(benchmark::State& state)
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        state.SkipWithError("no session bus: run under dbus-run-session");
        return;
    }
    const int32 fields = int32(state.range(0));
    sd_bus_message* signal = Signal(bus, fields);
    const std::vector<uint32> accepted = {kLanguageChanged};
    bool read = false;
    for (auto _ : state) {
        sd_bus_message_rewind(signal, 1);
        BMessage message;
        read = BroadcastCodec::Read(signal, accepted, &message);
        benchmark::DoNotOptimize(message);
    }
    // 1 for a broadcast taken, 0 for one dropped.
    state.counters["read"] = read ? 1 : 0;
    sd_bus_message_unref(signal);
    sd_bus_flush_close_unref(bus);
}
BENCHMARK(BM_ReadBroadcast)->Arg(1)->Arg(64)->Arg(256)->Arg(257)->Arg(80000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
