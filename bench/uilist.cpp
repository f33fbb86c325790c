// A list window of 5,000 items on a front-end screen (the size of a long
// game list or chat history): an item inserted at the head (which renumbers
// every item after it) and taken away again, a sort of the whole list, a page
// down, and one frame of the list's draw with its visible lines on Mesa under
// a private X server with the sample front-end images.  Goal: under 1 ms
// each (for the frame: its calls; the software rasteriser's fill of the
// 600 x 440 list is shown beside them).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_universe.h"
#include "core/file.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "tests/support/gl_screen.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fer.h"
#include "ui/region.h"
#include "ui/uiclist.h"

namespace {

constexpr int ITEMS = 5000;

void benchLineDraw(PrimRect* rect, UicListItem* item)
{
    primRectFill2D(rect, (item->userData & 1) ? 0xFF202020u : 0xFF303030u);
}

int benchCompare(void* a, void* b)
{
    return static_cast<UicListItem*>(a)->userData > static_cast<UicListItem*>(b)->userData ? 1 : 0;
}

// The front end with one screen holding a list window of ITEMS items.
class BenchList {
public:
    BenchList()
    {
        regionInit();
        mrInit();
        feInit();
        ferInit();
        fibwrite::Screen screen{"BenchList"};
        fibwrite::Atom frame;
        frame.type = FA_FRAME_7;
        frame.right = 640;
        frame.bottom = 480;
        screen.atoms.push_back(frame);
        fibwrite::Atom list;
        list.type = FA_LIST_WINDOW;
        list.name = "BenchList";
        list.x = 20;
        list.y = 20;
        list.right = 620;
        list.bottom = 460;
        screen.atoms.push_back(list);
        const std::vector<uint8_t> bytes = fibwrite::write({screen});
        file_ = feFibFromBytes(bytes.data(), bytes.size(), "benchlist.fib");
        feScreenOpen(mrGameRegion, "BenchList");
        list_ = static_cast<UicListWindow*>(feAtomFind(feScreenStack[feStackTop].screen, "BenchList")->control);
        uicListConfigure(list_, nullptr, nullptr, 0, benchLineDraw, 14, UIC_LIST_SELECTABLE);
        for (int i = 0; i < ITEMS; ++i) {
            uicListItemInsert(list_, uintptr_t((i * 7919) % ITEMS), UIC_ITEM_SELECTABLE, 0);
        }
    }
    ~BenchList()
    {
        feScreensDeleteAll();
        feFibUnload(file_);
        ferExit();
        feExit();
        mrExit();
        regionExit();
    }
    BenchList(const BenchList&) = delete;
    BenchList& operator=(const BenchList&) = delete;
    UicListWindow* list() const { return list_; }

private:
    FibFile* file_ = nullptr;
    UicListWindow* list_ = nullptr;
};

void headInsert(benchmark::State& state)
{
    BenchList bench;
    for (auto _ : state) {
        UicListItem* item = uicListItemInsert(bench.list(), ITEMS, UIC_ITEM_SELECTABLE, UIC_LIST_AT_HEAD);
        uicListItemRemove(bench.list(), item);
    }
}

void sort(benchmark::State& state)
{
    BenchList bench;
    for (auto _ : state) {
        uicListItemsSort(bench.list(), benchCompare);
        state.PauseTiming();
        for (UicListItem* item = uicListFirstItem(bench.list()); item != nullptr;
             item = item->node.next != nullptr ? static_cast<UicListItem*>(item->node.next->object) : nullptr) {
            item->userData = (item->userData * 7919) % ITEMS;
        }
        state.ResumeTiming();
    }
}

void pageDown(benchmark::State& state)
{
    BenchList bench;
    uicListHome(bench.list());
    for (auto _ : state) {
        if (bench.list()->topIndex >= ITEMS - bench.list()->visibleLines) {
            uicListHome(bench.list());
        }
        uicListPageNext(bench.list());
    }
}

// One frame of the list's draw: filled for real, or (clipped) the calls
// alone with the software rasteriser's fill cut to one pixel by the scissor.
void frameOfLines(benchmark::State& state, bool clipped)
{
    if (!fileBasePathSet(benchDataFolder().c_str())) {
        state.SkipWithError("the sample data folder is missing");
        return;
    }
    auto screen = std::make_unique<GLTestScreen>();
    std::string why;
    if (!screen->open("opengl32.dll", 640, 480, &why)) {
        state.SkipWithError(("no screen: " + why).c_str());
        return;
    }
    glTestFlat2D();
    BenchList bench;
    uicListItemSelect(bench.list(), uicListItemFind(bench.list(), 3));
    if (clipped) {
        glDll.glEnable(GL_SCISSOR_TEST);
        glDll.glScissor(0, 0, 1, 1);
    }
    for (auto _ : state) {
        uicListDraw(&bench.list()->region);
        glDll.glFlush();
    }
    glDll.glDisable(GL_SCISSOR_TEST);
}

} // namespace

BENCHMARK(headInsert)->Unit(benchmark::kMicrosecond);
BENCHMARK(sort)->Unit(benchmark::kMicrosecond);
BENCHMARK(pageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameOfLines, Filled, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameOfLines, Calls, true)->Unit(benchmark::kMicrosecond);
