#pragma once

#include "UI/Design/PluginDesign.h"

/** The widget kinds of the containers the product's builder makes (a settings entry's ContainerKind). */
namespace ContainerKinds
{
constexpr ContainerKind none = -1;
constexpr ContainerKind slider = 0;
constexpr ContainerKind doubleSlider = 1;
constexpr ContainerKind knob = 2;
constexpr ContainerKind waveformKnob = 3;
constexpr ContainerKind onOff = 4;
constexpr ContainerKind onOffGroup = 5;
constexpr ContainerKind bitFlagsGroup = 6;
constexpr ContainerKind simpleButton = 7;
constexpr ContainerKind radio = 13;
constexpr ContainerKind peakMeter = 14;
constexpr ContainerKind led = 15;
constexpr ContainerKind dropdownList = 16;
constexpr ContainerKind curveSequencer = 20;
constexpr ContainerKind mutableContainer = 23;
/** The largest kind a design may name. */
constexpr ContainerKind last = 32;
} // namespace ContainerKinds
