// What opening a small window with text costs, on the headless display: a window holding
// a menu of six items (what a menu shows in when it opens) is made, shown and waited for
// until its first drawing is presented, then quit. Each window has a thread of its own,
// so what a new thread pays before it can measure and draw text counts. A second case
// measures one label in a new thread, the text engine's share alone.

#include "platform/display/DisplayServer.h"
#include "platform/interface/Font.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void StartDisplay()
{
    static const bool started = DisplayServer::Start(DisplayKind::Headless, 1280, 1024);
    (void)started;
}

void OpenMenuWindow(benchmark::State& state)
{
    StartDisplay();
    for (auto _ : state) {
        auto* menu = new BMenu("File", B_ITEMS_IN_COLUMN);
        for (const char* label : {"New", "Open…", "Save", "Save as…", "Close", "Quit"})
            menu->AddItem(new BMenuItem(label, nullptr));
        auto* window = new BWindow(BRect(100, 100, 219, 229), "", B_BORDERED_WINDOW, 0);
        window->AddChild(menu);
        window->Show();
        while (!DisplayServer::Default().PresentedSurface(window->DisplayId()))
            std::this_thread::yield();
        window->Lock();
        window->Quit();
    }
}

void MeasureInANewThread(benchmark::State& state)
{
    StartDisplay();
    for (auto _ : state) {
        std::thread thread([] { benchmark::DoNotOptimize(be_plain_font->StringWidth("Open")); });
        thread.join();
    }
}

BENCHMARK(OpenMenuWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MeasureInANewThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
