#pragma once

#include <cstdint>

/** A parameter that modulation may change, per voice or globally. */
struct ParameterElement
{
    std::uint64_t id = 0;
    bool perVoice = false;

    static bool compare (const ParameterElement& a, const ParameterElement& b) { return a.id < b.id; }
};
