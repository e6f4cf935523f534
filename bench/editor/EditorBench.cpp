// The product's editor window: the time from construction to the first complete paint at scale 1, one full frame
// at scales 0.8, 1 and 1.5, and the message thread's CPU time per second while the 60 Hz tick runs with nothing
// moving and with every modulated value moving (a real window on an X server; run through xvfb-run).

#include "Common/DSPKernel.h"
#include "Common/SharedValue.h"
#include "Editors/Editor.h"
#include "product/Processor/VeltraneProcessor.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

/** One processor for the whole run, as a host keeps its instance while the window opens and closes. */
struct Fixture
{
    Fixture()
    {
        // Before the windowing code opens its own connection: a bare virtual server has no window manager to create
        // these atoms, and that code expects them to exist.
        xDisplay = XOpenDisplay (nullptr);
        if (xDisplay != nullptr)
        {
            for (const char* name :
                 {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                  "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                  "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS",
                  "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO"})
                XInternAtom (xDisplay, name, False);
            XSync (xDisplay, False);
        }
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        // Presets and settings go to a throw-away home, never the user's.
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veltrane-bench");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("VELTRANE_SERVICE_URL", "http://127.0.0.1:9", 1);
        processor = std::make_unique<VeltraneProcessor>();
        processor->prepareToPlay (48000.0, 512);
    }

    ::Display* xDisplay = nullptr;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    std::unique_ptr<VeltraneProcessor> processor;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

std::unique_ptr<Editor> openAt (float scale)
{
    auto& processor = *fixture().processor;
    processor.editorSize.known = true;
    processor.editorSize.width = 720.0f * scale;
    processor.editorSize.height = 330.0f * scale;
    return std::unique_ptr<Editor> (dynamic_cast<Editor*> (processor.createEditor()));
}

double threadSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

void BM_OpenToFirstPaint (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto editor = openAt (1.0f);
        juce::Image frame (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (frame);
        editor->paintEntireComponent (g, true);
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());
        editor.reset();
    }
    state.counters["goal_ms"] = 100.0;
}
BENCHMARK (BM_OpenToFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (20);

void BM_FullFrame (benchmark::State& state)
{
    const float scale = static_cast<float> (state.range (0)) / 10.0f;
    auto editor = openAt (scale);
    juce::Image frame (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (frame.getPixelData());
    }
    state.SetLabel ("scale " + std::to_string (scale).substr (0, 3));
    state.counters["goal_ms_at_1"] = 4.0;
}
BENCHMARK (BM_FullFrame)->Arg (8)->Arg (10)->Arg (15)->Unit (benchmark::kMillisecond);

/** The message thread's CPU per second of wall time with the editor in a real window, its timer ticking; with
    moving set, another thread writes new modulated values for every parameter all the time, as the audio thread
    does while every modulator runs. */
void tickCost (benchmark::State& state, bool moving)
{
    if (fixture().xDisplay == nullptr)
    {
        state.SkipWithError ("no display: run through xvfb-run");
        return;
    }
    auto editor = openAt (1.0f);
    editor->addToDesktop (0);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

    auto* kernel = fixture().processor->getKernel();
    std::atomic<bool> running{moving};
    std::thread writer ([kernel, &running] {
        float phase = 0.0f;
        while (running.load())
        {
            phase = phase > 1.0f ? 0.0f : phase + 0.001f;
            for (std::size_t id = 0; id < kernel->feedbackValues.size(); ++id)
            {
                if (kernel->feedbackValues[id] != nullptr)
                    SharedValue::store (*kernel->feedbackValues[id], phase);
                if (id < kernel->modulatedFlags.size() && kernel->modulatedFlags[id] != nullptr)
                    SharedValue::store (*kernel->modulatedFlags[id], true);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    for (auto _ : state)
    {
        const double cpuStart = threadSeconds();
        const auto wallStart = Clock::now();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        const double wall = std::chrono::duration<double> (Clock::now() - wallStart).count();
        state.counters["cpu_percent_of_core"] = 100.0 * (threadSeconds() - cpuStart) / wall;
    }
    running = false;
    writer.join();
    editor.reset();
    state.counters["goal_percent_idle"] = 1.0;
}

/** The same message loop with no editor open: the figure the two tick figures are to be read against (JUCE's loop
    polls its queue every millisecond while a test runs it). */
void BM_MessageLoopWithoutEditor (benchmark::State& state)
{
    for (auto _ : state)
    {
        const double cpuStart = threadSeconds();
        const auto wallStart = Clock::now();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        const double wall = std::chrono::duration<double> (Clock::now() - wallStart).count();
        state.counters["cpu_percent_of_core"] = 100.0 * (threadSeconds() - cpuStart) / wall;
    }
}
BENCHMARK (BM_MessageLoopWithoutEditor)->Iterations (3)->Unit (benchmark::kMillisecond);

/** One tick of the editor's timer alone, nothing moving, no window: times 60 gives its share of a second. */
void BM_TickCallbackAlone (benchmark::State& state)
{
    auto editor = openAt (1.0f);
    editor->stopTimer();
    for (auto _ : state)
        editor->timerCallback();
}
BENCHMARK (BM_TickCallbackAlone)->Unit (benchmark::kMicrosecond);

void BM_TickIdle (benchmark::State& state)
{
    tickCost (state, false);
}
BENCHMARK (BM_TickIdle)->Iterations (3)->Unit (benchmark::kMillisecond);

void BM_TickEveryValueMoving (benchmark::State& state)
{
    tickCost (state, true);
}
BENCHMARK (BM_TickEveryValueMoving)->Iterations (3)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
