#pragma once

#include <atomic>
#include <vector>

/** One selector parameter decides which of several sets of controls is shown in a shared slot: for the selector's
    value k, the containers of parametersPerState[k] are shown and every other listed container is hidden.

    currentState and isDirty are written by the editor's parameter listener on any thread and read by its tick on
    the message thread (single-word atomics, no lock). */
class MutableGroup
{
public:
    MutableGroup (int selector, std::vector<std::vector<int>> perState)
        : selectorParameter (selector), parametersPerState (std::move (perState))
    {
    }

    int selectorParameter;
    std::vector<std::vector<int>> parametersPerState;
    std::atomic<bool> isDirty{false};
    std::atomic<int> currentState{0};
};
