#pragma once

/** The oscillator's frequencies, in place: each pitch (hertz) times the ratio its Ratio index chose (0 is 1:8, 7 is
    1:1, 14 is 8:1), moved by Fine (±12 semitones at ±1). The steps of the block passes add_s, clip, mul_s_add_s,
    div, mul, clip, hertzToNotes, mul_s_add and notesToHertz, each rounded as there, in one pass; with a settled
    pitch and Fine, once for each run of one index. */
void oscillatorFrequencies (float* frequency, const float* ratioIndex, const float* fine, unsigned long n);
