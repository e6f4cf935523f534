/*
 * Owns a product's parameter entries in an id-indexed table. It also keeps each host parameter in
 * add order and records which ones ramp. Every ramper added reports its requests to one shared
 * counter. On the audio thread, prepareParameters compares that counter with the last value it
 * saw, and starts the requested ramps only when it moved. checkOutBuffers then steps each ramper
 * by one block and passes only the buffers that changed to a ParameterBufferList.
 */
#include "ParameterList.h"

#include "Parameter.h"
#include "ParameterBufferList.h"
#include "ParameterUI.h"
#include "SyncRateParameter.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

// Every slot starts empty; the add functions fill slots by id, and at() throws std::out_of_range
// for an id of count or more.
ParameterList::ParameterList (int count)
    : parametersById (static_cast<std::size_t> (count), nullptr),
      dspParametersById (static_cast<std::size_t> (count), nullptr)
{
}

ParameterList::~ParameterList()
{
    // Deletes only through parametersById: dspParameters and dspParametersById point at the same
    // objects. Deleting an empty slot's null does nothing.
    for (auto* entry : parametersById)
        delete entry;
}

std::vector<std::int64_t> ParameterList::getUnrandomizable()
{
    // With an empty list, every parameter may be randomized.
    return {};
}

bool ParameterList::displayModulations()
{
    return true;
}

void ParameterList::add (unsigned long id, std::string name, float min, float max, float defaultValue,
                         ParameterUnit unit, std::vector<ParameterFlags> flags, float scale)
{
    addDSPParameter (new Parameter (static_cast<int> (id), std::move (name), min, max, defaultValue, unit,
                                    std::move (flags), scale));
}

void ParameterList::addTemplate (unsigned long id, std::string name, const ParameterTemplate& source,
                                 float defaultValue, unsigned long valueCount)
{
    addDSPParameter (new Parameter (static_cast<int> (id), std::move (name), source, defaultValue, valueCount));
}

void ParameterList::addTemplate (unsigned long id, std::string name, const SyncRateParameterTemplate& source,
                                 TorvikDSP::SyncRate defaultRate, unsigned long valueCount)
{
    addDSPParameter (new SyncRateParameter (static_cast<int> (id), std::move (name), source, defaultRate, valueCount));
}

void ParameterList::addUI (unsigned long id, std::string name, int count)
{
    auto& slot = parametersById.at (id);
    // A negative count becomes 0.
    slot = new ParameterUI (static_cast<int> (id), std::move (name), std::max (count, 0));
    // Cleared so getDSPParameter gives null for this id even if a host parameter held the slot
    // before.
    dspParametersById[id] = nullptr;
}

void ParameterList::addDSPParameter (Parameter* parameter)
{
    // Held in a unique_ptr so that when at() throws for an id beyond the table, the parameter is
    // deleted rather than lost. It is released only once the slots hold it.
    std::unique_ptr<Parameter> owned (parameter);
    if (owned->name.find (':') != std::string::npos)
        std::abort();

    parametersById.at (static_cast<std::size_t> (owned->id)) = owned.get();
    dspParametersById[static_cast<std::size_t> (owned->id)] = owned.get();
    if (owned->value->ramper != nullptr)
    {
        owned->value->ramper->requestSignal = &rampRequests;
        rampedParameters.push_back (RampedParameter{owned->value->ramper.get(), static_cast<std::uint64_t> (owned->id),
                                                    owned->value->isInteger});
        // Whatever it was asked before joining is looked at by the next walk.
        rampRequests.fetch_add (1, std::memory_order_release);
    }
    dspParameters.push_back (owned.release());
}

ParameterBase* ParameterList::getParameter (const std::string& name) const
{
    // A linear search, so it costs one string compare per slot.
    for (auto* entry : parametersById)
        if (entry != nullptr && entry->name == name)
            return entry;
    return nullptr;
}

void ParameterList::prepareParameters()
{
    // A request raises its ramper's counter before the list's: seeing the list's unmoved, no ramper has news.
    const auto requests = rampRequests.load (std::memory_order_acquire);
    // For example, with preparedRequests at 3: a count of 3 returns at once, while 5 walks every
    // ramper, and each ramper starts a ramp only if its own counter moved.
    if (requests == preparedRequests)
        return;
    preparedRequests = requests;
    // A parameter without ramper has nothing to prepare or hand out: only the ramped ones are walked.
    for (const auto& parameter : rampedParameters)
        parameter.ramper->prepare (rampLength, parameter.integer);
}

void ParameterList::checkOutBuffers (unsigned long frames, ParameterBufferList* buffers)
{
    // Returning before startBlock keeps the block number, so voice copies made in this block stay
    // current.
    if (frames == 0)
        return;
    // A new block makes every modulated copy stale at once; only a buffer that changed needs handing over.
    buffers->startBlock (frames);
    for (const auto& parameter : rampedParameters)
    {
        bool changed = false;
        float* block = parameter.ramper->getAndStep (frames, changed);
        if (changed)
            buffers->writeAt (parameter.id, block, true, frames);
    }
}
