/*
 * Fills the effect's parameter templates. Most come from the make helper with limits, unit and
 * flags. The Ratio, steps-per-beat and sync-rate templates are index lists whose labels or values
 * come from tables here. The four destination templates wrap the groups passed in.
 */
#include "ParameterTemplates.h"

#include "Common/Parameters/ParameterFlags.h"

#include <array>
#include <string>

namespace
{
// The index is used unchecked as a table position, so it must stay within the Ratio template's
// limits 0..14; 7 reads "1:1".
std::string ratioIndexToString (int index)
{
    static const std::array<const char*, 15> texts{"1:8", "1:7", "1:6", "1:5", "1:4", "1:3", "1:2", "1:1",
                                                   "2:1", "3:1", "4:1", "5:1", "6:1", "7:1", "8:1"};
    return texts[static_cast<std::size_t> (index)];
}

// The index must stay within 0..10, the steps-per-beat limits. Each label pairs with the value at
// the same index set in the constructor, so index 4 reads "1/4" and is 1.0 step per beat.
std::string sequencerStepsPerBeatIndexToString (int index)
{
    static const std::array<const char*, 11> texts{"4 bars", "2 bars", "1 bar", "1/2",  "1/4", "1/8",
                                                   "1/8T",   "1/16",   "1/16T", "1/32", "1/64"};
    return texts[static_cast<std::size_t> (index)];
}

/** The LFOs' synced lengths in bars, longest first. */
const std::vector<TorvikDSP::SyncRate>& lfoSyncRates()
{
    static const std::vector<TorvikDSP::SyncRate> rates{{128, 1}, {64, 1}, {32, 1}, {16, 1}, {8, 1},  {4, 1},  {2, 1},
                                                        {1, 1},   {1, 2},  {3, 8},  {1, 3},  {5, 16}, {1, 4},  {3, 16},
                                                        {1, 6},   {1, 8},  {1, 12}, {1, 16}, {1, 24}, {1, 32}, {1, 64}};
    return rates;
}

SyncRateParameterTemplate makeSyncRateTemplate()
{
    SyncRateParameterTemplate t;
    t.rates = lfoSyncRates();
    t.minValue = 0.0f;
    // The maximum is the last index, 20 for the twenty-one rates, so the parameter chooses a
    // position in the list.
    t.maxValue = static_cast<float> (t.rates.size() - 1);
    t.unit = ParameterUnit::Integer;
    t.flags = SavedAsText;
    t.mode = SyncRateParameterTemplate::listMode;
    // The values hold each rate as a fraction in list order: {1, 2} gives 0.5 and {3, 16} gives
    // 0.1875.
    for (const auto& rate : t.rates)
        t.values.push_back (static_cast<float> (rate.numerator) / static_cast<float> (rate.denominator));
    return t;
}
} // namespace

// Each destination template takes the group at the same EModulator index, so all four entries of
// groups must be in enum order.
ParameterTemplates::ParameterTemplates (const std::array<ModulationDestinationGroup*, modulatorCount>& groups)
    : sourceChannelTemplate (make (0.0f, 2.0f, ParameterUnit::Integer, NotRamped)),
      algorithmTemplate (make (0.0f, 2.0f, ParameterUnit::Integer, NotRamped)),
      ratioTemplate (make (0.0f, 14.0f, ParameterUnit::Integer, SavedAsText)),
      fineTemplate (make (-50.0f, 50.0f, ParameterUnit::Percent, 0, 0.01f)),
      smoothTimeTemplate (make (1.0f, 1000.0f, ParameterUnit::Milliseconds, NotRamped, 1.0f, powThree, invertPowThree)),
      stereoTemplate (make (-180.0f, 180.0f, ParameterUnit::Degrees, 0, 1.0f / 360.0f)),
      intensityTemplate (make (0.0f, 2.0f, ParameterUnit::Integer, NotRamped)),
      outputGainTemplate (make (-12.0f, 6.0f, ParameterUnit::Decibels)),
      attackTemplate (make (1.0f, 1000.0f, ParameterUnit::Milliseconds)),
      releaseTemplate (make (10.0f, 1000.0f, ParameterUnit::Milliseconds)), syncRateTemplate (makeSyncRateTemplate()),
      lfoRateTemplate (make (0.015625f, 40.0f, ParameterUnit::Rate, 0, 1.0f, powThree, invertPowThree)),
      envelopeGainTemplate (make (-24.0f, 24.0f, ParameterUnit::Decibels)),
      envelopeAttackTemplate (make (1.0f, 1000.0f, ParameterUnit::Milliseconds)),
      envelopeReleaseTemplate (make (50.0f, 1000.0f, ParameterUnit::Milliseconds)),
      cutoffTemplate (make (20.0f, 20000.0f, ParameterUnit::Hertz, 0, 1.0f, ratioToFrequencies, frequenciesToRatio)),
      randomnessTemplate (make (0.0f, 100.0f, ParameterUnit::Percent, 0, 0.01f)),
      sequencerLengthTemplate (make (2.0f, 16.0f, ParameterUnit::Integer, NotRamped)),
      stepsPerBeatTemplate (make (0.0f, 10.0f, ParameterUnit::Integer, SavedAsText)),
      stepCurveTemplate (make (0.0f, 4.0f, ParameterUnit::Integer, NotRamped)),
      destinationTemplates{ParameterTemplate (groups[0]), ParameterTemplate (groups[1]), ParameterTemplate (groups[2]),
                           ParameterTemplate (groups[3])}
{
    // Ratio and steps-per-beat keep integer limits. Their text functions turn the stored index
    // into its label.
    ratioTemplate.textFunction = ratioIndexToString;
    stepsPerBeatTemplate.values = {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 16.0f};
    stepsPerBeatTemplate.textFunction = sequencerStepsPerBeatIndexToString;
}
