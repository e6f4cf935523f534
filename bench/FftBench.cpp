// Our real FFT against FFTW (single precision, r2c, planned with FFTW_MEASURE) at the sizes the pitch
// tracker uses, and the cost of one pitch analysis frame as a fraction of the frame's duration.

#include "Common/Math/FFT.h"
#include "Common/ProcessBlock/Analysis/PitchTracking.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
std::vector<float> noise (size_t n)
{
    std::mt19937 rng (11);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> x (n);
    for (auto& v : x)
        v = uniform (rng);
    return x;
}

// Ours transforms in place, so every iteration first restores the input: that copy is counted in our time.
template <typename Transform> void inPlaceTransform (benchmark::State& state, Transform transform)
{
    const int n = static_cast<int> (state.range (0));
    FFT fft;
    fft.ooura_init (n);
    const auto input = noise (static_cast<size_t> (n));
    std::vector<float> data (input);
    transform (fft, n, data.data());
    for (auto _ : state)
    {
        std::memcpy (data.data(), input.data(), sizeof (float) * input.size());
        transform (fft, n, data.data());
        benchmark::DoNotOptimize (data.data());
        benchmark::ClobberMemory();
    }
}

void MayerRealFFT_ours (benchmark::State& state)
{
    inPlaceTransform (state, [] (FFT& fft, int n, float* data) { fft.mayer_realfft (n, data); });
}

void Rdft_ours (benchmark::State& state)
{
    inPlaceTransform (state,
                      [] (FFT& fft, int n, float* data) { fft.rdft (n, 1, data, fft.bitReversalWork, fft.trigTable); });
}

/** FFTW's out-of-place real-to-complex transform leaves its input as it was: nothing to restore. */
void fftwRealToComplex (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    float* in = fftwf_alloc_real (static_cast<size_t> (n));
    fftwf_complex* out = fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1));
    fftwf_plan plan = fftwf_plan_dft_r2c_1d (n, in, out, FFTW_MEASURE);
    const auto input = noise (static_cast<size_t> (n));
    std::memcpy (in, input.data(), sizeof (float) * input.size());
    for (auto _ : state)
    {
        fftwf_execute (plan);
        benchmark::DoNotOptimize (out);
        benchmark::ClobberMemory();
    }
    fftwf_destroy_plan (plan);
    fftwf_free (out);
    fftwf_free (in);
}

void MayerRealFFT_fftw (benchmark::State& state)
{
    fftwRealToComplex (state);
}

void Rdft_fftw (benchmark::State& state)
{
    fftwRealToComplex (state);
}

/** One analysis frame at 48 kHz; "ppm_of_frame" is its cost in millionths of the frame's 2048 / 48000 s. */
void PitchFrame (benchmark::State& state, double harmonicsOfTone)
{
    constexpr double rate = 48000.0;
    constexpr int n = 2048;
    PitchTracking tracker;
    tracker.init (1, rate);
    std::vector<float> frame (n);
    for (int i = 0; i < n; ++i)
    {
        double v = 0.0;
        for (int h = 1; h <= harmonicsOfTone; ++h)
            v += 0.3 / h * std::sin (6.283185307179586 * 220.0 * h * i / rate);
        frame[static_cast<size_t> (i)] = static_cast<float> (v);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        tracker.process (frame.data(), frame.size(), ProcessBlockParameters{});
        benchmark::DoNotOptimize (tracker.pitch);
    }
    const double secondsPerFrame =
        std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / state.iterations();
    state.counters["ppm_of_frame"] = 1.0e6 * secondsPerFrame / (n / rate);
}
} // namespace

BENCHMARK (MayerRealFFT_ours)->Name ("MayerRealFFT/ours")->RangeMultiplier (2)->Range (1024, 8192);
BENCHMARK (MayerRealFFT_fftw)->Name ("MayerRealFFT/fftw")->RangeMultiplier (2)->Range (1024, 8192);
BENCHMARK (Rdft_ours)->Name ("Rdft/ours")->RangeMultiplier (2)->Range (1024, 8192);
BENCHMARK (Rdft_fftw)->Name ("Rdft/fftw")->RangeMultiplier (2)->Range (1024, 8192);
BENCHMARK_CAPTURE (PitchFrame, sine_220Hz, 1.0);
BENCHMARK_CAPTURE (PitchFrame, saw_220Hz_40_harmonics, 40.0);
