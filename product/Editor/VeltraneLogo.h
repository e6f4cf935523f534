#pragma once

/** The product's logo: a square SVG drawing (400 by 400) in the theme's white and blue on a transparent ground, a V
    crossed by a wave. */
namespace VeltraneLogo
{
extern const char* const svgText;
}
