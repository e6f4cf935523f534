#pragma once

#include "EModulator.h"

#include "Common/Parameters/GenericTemplates.h"
#include "Common/Parameters/SyncRateParameterTemplate.h"

#include <array>

class ModulationDestinationGroup;

/** The effect's parameter templates, after the generic ones. The destination-selector templates are made
    from the groups of the list being built, so each list's selectors point at its own groups.
    Construction allocates: set-up only. */
class ParameterTemplates : public GenericTemplates
{
public:
    /** groups: the destination lists of EModulator 0 to 3, in this order; not owned. */
    explicit ParameterTemplates (const std::array<ModulationDestinationGroup*, modulatorCount>& groups);

    ParameterTemplate sourceChannelTemplate;
    ParameterTemplate algorithmTemplate;
    ParameterTemplate ratioTemplate;
    ParameterTemplate fineTemplate;
    ParameterTemplate smoothTimeTemplate;
    ParameterTemplate stereoTemplate;
    ParameterTemplate intensityTemplate;
    ParameterTemplate outputGainTemplate;
    ParameterTemplate attackTemplate;
    ParameterTemplate releaseTemplate;
    SyncRateParameterTemplate syncRateTemplate;
    ParameterTemplate lfoRateTemplate;
    ParameterTemplate envelopeGainTemplate;
    ParameterTemplate envelopeAttackTemplate;
    ParameterTemplate envelopeReleaseTemplate;
    ParameterTemplate cutoffTemplate;
    ParameterTemplate randomnessTemplate;
    ParameterTemplate sequencerLengthTemplate;
    ParameterTemplate stepsPerBeatTemplate;
    ParameterTemplate stepCurveTemplate;
    std::array<ParameterTemplate, modulatorCount> destinationTemplates;
};
