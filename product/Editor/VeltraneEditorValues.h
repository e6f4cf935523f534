#pragma once

#include <atomic>

/** The parameter values the product's editor follows, with a flag per value that its tick lowers when it applies
    the value. The editor's parameter listener writes them on any thread, the tick reads them on the message thread. */
struct VeltraneEditorValues
{
    std::atomic<int> intensity{0};
    std::atomic<bool> intensityChanged{false};
    std::atomic<int> sequencerLength{16};
    std::atomic<bool> lengthChanged{true};
    /** Steps per beat. */
    std::atomic<float> resolution{1.0f};
    std::atomic<bool> resolutionChanged{true};
    /** 0 to 1. */
    std::atomic<float> randomness{1.0f};
    std::atomic<bool> randomnessChanged{true};
    std::atomic<bool> snap{false};
    std::atomic<bool> snapChanged{false};
};
