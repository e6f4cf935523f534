#pragma once

#include <atomic>
#include <vector>

/** Greys a set of controls while its state parameters do not hold the listed values: active (controls shown
    normally) when any condition holds in any-mode, when every condition holds otherwise.

    The editor's parameter listener writes currentValue and isDirty on whichever thread changed the parameter (the
    audio thread for host automation); the editor's tick reads them on the message thread. Both are single-word
    atomics, so no lock is taken and a change during a tick is applied at the next one. */
class ParameterGroup
{
public:
    struct StateParameter
    {
        StateParameter (int index, std::vector<int> values) : paramIndex (index), states (std::move (values)) {}
        StateParameter (const StateParameter& other)
            : paramIndex (other.paramIndex), states (other.states), currentValue (other.currentValue.load())
        {
        }

        /** Whether the condition holds for the last value; with no listed values, any-mode asks for a value above 0
            and every-mode for a value other than 0. */
        bool holds (bool inAnyMode) const
        {
            const int value = currentValue.load();
            if (states.empty())
                return inAnyMode ? value > 0 : value != 0;
            for (const int state : states)
                if (state == value)
                    return true;
            return false;
        }

        int paramIndex;
        std::vector<int> states;
        std::atomic<int> currentValue{0};
    };

    ParameterGroup (std::vector<StateParameter> conditions, std::vector<int> controlled, bool any)
        : stateParameters (std::move (conditions)), controlledParameters (std::move (controlled)), anyMode (any)
    {
    }

    /** Whether the controls are shown normally: a group without conditions is active only in every-mode. */
    bool isActive() const
    {
        if (anyMode)
        {
            for (const auto& condition : stateParameters)
                if (condition.holds (true))
                    return true;
            return false;
        }
        for (const auto& condition : stateParameters)
            if (! condition.holds (false))
                return false;
        return true;
    }

    std::vector<StateParameter> stateParameters;
    std::vector<int> controlledParameters;
    bool anyMode;
    std::atomic<bool> isDirty{false};
};
