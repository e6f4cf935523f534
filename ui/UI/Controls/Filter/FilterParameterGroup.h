#pragma once

class Parameter;

/** The parameters of one filter of a double filter editor; gain and onOff may be null. */
struct FilterParameterGroup
{
    /** In hertz. */
    Parameter* frequency = nullptr;
    /** In decibels. */
    Parameter* resonance = nullptr;
    /** In decibels; only the peak type uses it. */
    Parameter* gain = nullptr;
    Parameter* onOff = nullptr;
};
