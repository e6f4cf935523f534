/*
 * Names the integer widget kinds that a design's settings entries may carry. There is one constant
 * per widget, numbered without gaps from 0 up to last, with -1 set apart for an entry that gets no
 * widget. The product's builder chooses the container to make by these values.
 */
#pragma once

#include "UI/Design/PluginDesign.h"

/** The widget kinds of the containers the product's builder makes (a settings entry's ContainerKind). */
namespace ContainerKinds
{
// Below slider, the lowest kind, so it lies outside 0..last and asks for no container.
constexpr ContainerKind none = -1;
constexpr ContainerKind slider = 0;
constexpr ContainerKind doubleSlider = 1;
constexpr ContainerKind knob = 2;
constexpr ContainerKind waveformKnob = 3;
constexpr ContainerKind onOff = 4;
constexpr ContainerKind onOffGroup = 5;
constexpr ContainerKind bitFlagsGroup = 6;
constexpr ContainerKind simpleButton = 7;
constexpr ContainerKind xyPad = 8;
constexpr ContainerKind timeStopPad = 9;
constexpr ContainerKind midiPad = 10;
constexpr ContainerKind filterPad = 11;
constexpr ContainerKind doubleFilter = 12;
constexpr ContainerKind radio = 13;
constexpr ContainerKind peakMeter = 14;
constexpr ContainerKind led = 15;
constexpr ContainerKind dropdownList = 16;
constexpr ContainerKind oscilloscope = 17;
constexpr ContainerKind granulizer = 18;
constexpr ContainerKind stepSequencer = 19;
constexpr ContainerKind curveSequencer = 20;
constexpr ContainerKind waveshaper = 21;
constexpr ContainerKind phaser = 22;
constexpr ContainerKind mutableContainer = 23;
constexpr ContainerKind adsr = 24;
constexpr ContainerKind twoFrequencies = 25;
constexpr ContainerKind wavetable = 26;
constexpr ContainerKind tableWaveshaper = 27;
constexpr ContainerKind curveAmount = 28;
constexpr ContainerKind compressor = 29;
constexpr ContainerKind multibandCompressor = 30;
constexpr ContainerKind doubleCompressor = 31;
// The highest kind: last repeats its value and must be raised with any kind added after it.
constexpr ContainerKind sampleEditor = 32;
/** The largest kind a design may name. */
constexpr ContainerKind last = 32;
} // namespace ContainerKinds
