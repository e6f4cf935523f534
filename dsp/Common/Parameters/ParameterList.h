#pragma once

#include "ParameterBase.h"
#include "ParameterFlags.h"
#include "ParameterUnit.h"
#include "SyncRate.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class Parameter;
class ParameterBufferList;
class ParameterRamper;
struct ParameterTemplate;
struct SyncRateParameterTemplate;

/** A product's parameters by id, and the host parameters in the order they were added.

    Threads: built on the message thread before the kernel runs (the add functions allocate); prepareParameters
    and checkOutBuffers belong to the audio thread.
*/
class ParameterList
{
public:
    /** count empty slots, one per id. */
    explicit ParameterList (int count);
    virtual ~ParameterList();

    ParameterList (const ParameterList&) = delete;
    ParameterList& operator= (const ParameterList&) = delete;

    virtual std::vector<std::int64_t> getFavourites() = 0;
    /** Ids that randomize leaves alone. */
    virtual std::vector<std::int64_t> getUnrandomizable();
    /** Whether parameters get a feedback value to show their modulation. */
    virtual bool displayModulations();

    void add (unsigned long id, std::string name, float min, float max, float defaultValue, ParameterUnit unit,
              std::vector<ParameterFlags> flags, float scale);
    void addTemplate (unsigned long id, std::string name, const ParameterTemplate& source, float defaultValue,
                      unsigned long valueCount);
    void addTemplate (unsigned long id, std::string name, const SyncRateParameterTemplate& source,
                      TorvikDSP::SyncRate defaultRate, unsigned long valueCount);
    /** An entry the editor reads (count feedback values; a negative count means none), not a host parameter. */
    void addUI (unsigned long id, std::string name, int count);
    /** Takes ownership; aborts on a name with a colon (names are host identifiers and preset keys). */
    void addDSPParameter (Parameter* parameter);

    /** The first entry in id order named exactly name, or null. */
    ParameterBase* getParameter (const std::string& name) const;
    /** The host parameter of that id; null for an editor-only entry, an empty slot or an id beyond the table. */
    Parameter* getDSPParameter (int id) const
    {
        return id >= 0 && static_cast<std::size_t> (id) < dspParametersById.size()
                   ? dspParametersById[static_cast<std::size_t> (id)]
                   : nullptr;
    }

    /** Audio thread: starts the ramps other threads asked for, at least rampLength long. */
    void prepareParameters();
    /** Audio thread: hands every ramped parameter's block of frames samples to buffers. */
    void checkOutBuffers (unsigned long frames, ParameterBufferList* buffers);

    /** Samples of a parameter ramp; set by the kernel's init. */
    std::uint64_t rampLength = 0;
    /** One slot per id; owns the entries. */
    std::vector<ParameterBase*> parametersById;
    /** The host parameters in add order; owned through parametersById. */
    std::vector<Parameter*> dspParameters;

private:
    /** The host parameter of each slot (null for an editor entry or an empty slot): the audio thread looks
        parameters up by id every block, without a dynamic cast. */
    std::vector<Parameter*> dspParametersById;
    /** The rampers of the host parameters that have one, in add order: the only ones the per-block steps touch. */
    struct RampedParameter
    {
        ParameterRamper* ramper;
        std::uint64_t id;
        bool integer;
    };
    std::vector<RampedParameter> rampedParameters;
    /** Raised by every ramp request of a parameter of this list; prepareParameters walks the rampers only when it
        moved since the last walk. */
    std::atomic<std::uint32_t> rampRequests{0};
    std::uint32_t preparedRequests = 0;
};
