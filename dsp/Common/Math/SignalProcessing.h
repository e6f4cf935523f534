#pragma once

#include <cstdint>

class BiquadState;

/** The one layer through which every vector operation of the DSP code runs.

    Plain unit-stride loops that the compiler vectorises; every operation accepts the same
    buffer as input and output. Nothing here allocates except biquad_createState().
*/
class SignalProcessing
{
public:
    /** Seeds the random source used by randomize, random LFO shapes, the clock and the sequencers. */
    static void init();

    static void add (const float* a, const float* b, float* out, unsigned long n);
    static void add_s (const float* a, float s, float* out, unsigned long n);
    static void add_s_D (const double* a, double s, double* out, unsigned long n);
    static void sub (const float* a, const float* b, float* out, unsigned long n);
    static void mul (const float* a, const float* b, float* out, unsigned long n);
    static void mul_s (const float* a, float s, float* out, unsigned long n);
    static void add_mul (const float* a, const float* b, const float* c, float* out, unsigned long n);
    static void mul_add (const float* a, const float* b, const float* c, float* out, unsigned long n);
    static void mul_add_s (const float* a, const float* b, float s, float* out, unsigned long n);
    static void mul_s_add (const float* a, float s, const float* c, float* out, unsigned long n);
    static void mul_s_add_s (const float* a, float s1, float s2, float* out, unsigned long n);
    static void mul_mul_add (const float* a, const float* b, const float* c, const float* d, float* out,
                             unsigned long n);
    static void div (const float* a, const float* b, float* out, unsigned long n);
    static void s_div (float s, const float* b, float* out, unsigned long n);
    static void div_s (const float* a, float s, float* out, unsigned long n);

    static void truncToInt (const float* a, float* out, unsigned long n);
    /** Nearest integer; exact halves go to the even neighbour. */
    static void roundToInt (const float* a, float* out, unsigned long n);
    static void squareRoot (const float* a, float* out, unsigned long n);
    static void powTwo (float* a, unsigned long n);
    /** out = a to the power s; note that the result comes first. */
    static void pow_s (float* out, float s, const float* a, unsigned long n);
    /** out = a to the power b, element by element; the result comes first. */
    static void pow (float* out, const float* b, const float* a, unsigned long n);

    static void clip (const float* a, float lo, float hi, float* out, unsigned long n);
    static void ramp (float start, float step, float* out, unsigned long n);
    static void ramp (double start, double step, double* out, unsigned long n);
    /** a = a - trunc (a), keeping the sign of a. */
    static void frac (float* a, unsigned long n);
    /** a = a - trunc (a) brought into [0, 1): a negative part is taken one up, and what then rounds to 1 (or is
        not a number) becomes 0. */
    static void wrapToCycle (float* a, unsigned long n);
    static void abs (const float* a, float* out, unsigned long n);
    static void fill (float* out, float s, unsigned long n);
    static void fill (double* out, double s, unsigned long n);
    static void clear (float* out, unsigned long n);
    static void clear (double* out, unsigned long n);
    /** a = 0 where a is subnormal, in place; for signals that decay inside a block. */
    static void flushDenormals (float* a, unsigned long n);

    /** Linear interpolation into table at each position of a; positions are clamped to the table. out may be a, but
        must not overlap the table. */
    static void tableRead (const float* a, const float* table, unsigned long tableSize, float* out, unsigned long n);

    static void cos (const float* a, float* out, unsigned long n);
    static void sin (const float* a, float* out, unsigned long n);
    static void tanh (const float* a, float* out, unsigned long n);
    static void atan (const float* a, float* out, unsigned long n);
    static void exp (const float* a, float* out, unsigned long n);
    static void log (const float* a, float* out, unsigned long n);
    static void log_ten (const float* a, float* out, unsigned long n);
    /** exp (a × before) × after: the bits of mul_s, exp and mul_s in turn, in one pass. out may be a. */
    static void exp_scaled (const float* a, float before, float after, float* out, unsigned long n);
    /** exp ((clip (a, lo, hi) × slope + offset) × before) × after: the bits of clip, mul_s_add_s and exp_scaled in
        turn, in one pass. out may be a. */
    static void clip_line_exp_scaled (const float* a, float lo, float hi, float slope, float offset, float before,
                                      float after, float* out, unsigned long n);
    /** log (a × before) × after: the bits of mul_s, log and mul_s in turn, in one pass. out may be a. */
    static void log_scaled (const float* a, float before, float after, float* out, unsigned long n);

    static void peak (const float* a, float* out, unsigned long n);
    static void minMax (const float* a, float* min, float* max, unsigned long n);
    /** Whether every sample has the bits of the first (n ≥ 1): an element-wise chain over such a block may run on one
        sample and fill the rest. */
    static bool holdsOneValue (const float* a, unsigned long n) noexcept;
    static void max (const float* a, float* out, unsigned long n);
    static void min (const float* a, float* out, unsigned long n);
    static void max_index (const float* a, float* value, unsigned long* index, unsigned long n);
    static void min_index (const float* a, float* value, unsigned long* index, unsigned long n);
    static void min_compare (const float* a, const float* b, float* out, unsigned long n);
    static void max_compare (const float* a, const float* b, float* out, unsigned long n);
    static void zero_crossings_index (const float* a, unsigned long maxCrossings, unsigned long* lastIndex,
                                      unsigned long* count, unsigned long n);
    static void rms (const float* a, float* out, unsigned long n);
    /** out = c where a >= t, else -c. */
    static void limit (const float* a, float t, float c, float* out, unsigned long n);
    /** out = a where a >= t, else 0. */
    static void threshold (const float* a, float t, float* out, unsigned long n);
    static void mod (const float* a, const float* b, float* out, unsigned long n);
    /** out holds 2n values: left and right alternating. out must not overlap the inputs. */
    static void interleaveStereo (const float* left, const float* right, float* out, unsigned long n);
    static void doubleToFloat (const double* a, float* out, unsigned long n);
    static void reverse (float* a, unsigned long n);

    /** One second-order section; coefficients are b0, b1, b2, a1, a2 (divided by a0).
        At most 4096 samples per call; the history lives in state. */
    static void biquad (const float* in, const float* coefficients, float* out, unsigned long n, BiquadState* state);
    /** biquad, with subnormal outputs written as zero; the history keeps the values as computed. */
    static void biquadFlushed (const float* in, const float* coefficients, float* out, unsigned long n,
                               BiquadState* state);
    /** biquadFlushed on two channels with the same coefficients, each with its own state: the same outputs and
        history as two calls, computed side by side. */
    static void biquadPairFlushed (const float* in0, const float* in1, const float* coefficients, float* out0,
                                   float* out1, unsigned long n, BiquadState* state0, BiquadState* state1);
    /** Allocates: never call on the audio thread. */
    static BiquadState* biquad_createState();
    static void biquad_destroyState (BiquadState* state);
};
