#pragma once

#include <vector>

namespace TorvikDSP
{
/** The two band-limited wave tables the oscillators read: 735 rows of one 1024-sample cycle each, row r
    holding the harmonics 1 to r of a triangle (`tritable`) or a saw (`sawtable`), scaled to a peak of
    exactly 1; row 0 is silence. Each table is one flat array of `tableSize` floats.

    The tables are generated once per process, on the first call of tritable() or sawtable(), and
    shared read-only by every oscillator afterwards.
*/
class BandLimitedTables
{
public:
    static constexpr int rowCount = 735;
    static constexpr int rowLength = 1024;
    static constexpr unsigned long tableSize = static_cast<unsigned long> (rowCount) * rowLength;

    /** The shared triangle table. The first call in the process allocates and generates both tables
        (a few milliseconds); never make that first call on the audio thread. Thread-safe. */
    static const float* tritable();
    /** The shared saw table; the same rules as tritable(). */
    static const float* sawtable();

    /** True once the shared tables exist in this process. */
    static bool areGenerated() noexcept;

    /** Writes both tables into caller-provided storage of `tableSize` floats each. Allocates nothing;
        any thread. */
    static void generate (float* tritable, float* sawtable);

private:
    BandLimitedTables();
    static const BandLimitedTables& shared();

    std::vector<float> triangleRows, sawRows;
};
} // namespace TorvikDSP
