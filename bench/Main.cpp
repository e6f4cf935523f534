// Benchmark entry point. Besides Google Benchmark's own table it prints a comparison table for every
// family measured in several variants: a benchmark named "Family/variant/args" (variant "ours", "juce",
// "fftw", "scalar", ...) is lined up with its siblings, and each variant's time is given as a ratio
// of ours to it (below 1.0: ours is faster).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
class ComparingReporter : public benchmark::ConsoleReporter
{
public:
    explicit ComparingReporter (OutputOptions options) : ConsoleReporter (options) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto name = run.benchmark_name();
            const auto first = name.find ('/');
            if (first == std::string::npos)
                continue;
            const auto second = name.find ('/', first + 1);
            const auto family = name.substr (0, first);
            const auto variant =
                name.substr (first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            const auto args = second == std::string::npos ? std::string() : name.substr (second + 1);
            times[family + (args.empty() ? "" : "/" + args)][variant] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const auto& [key, variants] : times)
        {
            const auto ours = variants.find ("ours");
            if (ours == variants.end() || variants.size() < 2)
                continue;
            if (! header)
            {
                std::printf (
                    "\nSide by side (time per iteration; ratio = ours / other, below 1.0 means ours is faster)\n");
                header = true;
            }
            std::printf ("%-40s ours %10.1f ns", key.c_str(), ours->second);
            for (const auto& [variant, time] : variants)
                if (variant != "ours")
                    std::printf ("   %s %10.1f ns  ratio %.2f", variant.c_str(), time, ours->second / time);
            std::printf ("\n");
        }
        std::fflush (stdout);
    }

private:
    std::map<std::string, std::map<std::string, double>> times;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    // In colour only on a terminal: a report sent to a file stays plain text.
    ComparingReporter reporter (isatty (fileno (stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                         : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
