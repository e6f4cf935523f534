#include "SignalProcessing.h"

#include "Accelerate/AccelerateBiquadState.h"
#include "Random.h"

#include <cfloat>
#include <cmath>
#include <ctime>

namespace
{
// 2^23: from here on every float is already a whole number.
constexpr float wholeNumberLimit = 8388608.0f;

inline float truncOne (float x) noexcept
{
    return std::fabs (x) < wholeNumberLimit ? static_cast<float> (static_cast<int> (x)) : x;
}

inline float roundOne (float x) noexcept
{
    // Adding and removing 2^23 rounds to nearest-even in the default rounding mode.
    const float m = std::fabs (x);
    const float r = (m + wholeNumberLimit) - wholeNumberLimit;
    return m < wholeNumberLimit ? std::copysign (r, x) : x;
}
} // namespace

void SignalProcessing::init()
{
    Random::seedThreadDefault (static_cast<unsigned int> (std::time (nullptr)));
}

void SignalProcessing::add (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void SignalProcessing::add_s (const float* a, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

void SignalProcessing::add_s_D (const double* a, double s, double* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + s;
}

void SignalProcessing::sub (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] - b[i];
}

void SignalProcessing::mul (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

void SignalProcessing::mul_s (const float* a, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s;
}

void SignalProcessing::add_mul (const float* a, const float* b, const float* c, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) * c[i];
}

void SignalProcessing::mul_add (const float* a, const float* b, const float* c, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

void SignalProcessing::mul_add_s (const float* a, const float* b, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + s;
}

void SignalProcessing::mul_s_add (const float* a, float s, const float* c, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s + c[i];
}

void SignalProcessing::mul_s_add_s (const float* a, float s1, float s2, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * s1 + s2;
}

void SignalProcessing::mul_mul_add (const float* a, const float* b, const float* c, const float* d, float* out,
                                    unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i] * d[i];
}

void SignalProcessing::div (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / b[i];
}

void SignalProcessing::s_div (float s, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s / b[i];
}

void SignalProcessing::div_s (const float* a, float s, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] / s;
}

void SignalProcessing::truncToInt (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = truncOne (a[i]);
}

void SignalProcessing::roundToInt (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = roundOne (a[i]);
}

void SignalProcessing::squareRoot (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sqrt (a[i]);
}

void SignalProcessing::powTwo (float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = a[i] * a[i];
}

void SignalProcessing::pow_s (float* out, float s, const float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::pow (a[i], s);
}

void SignalProcessing::pow (float* out, const float* b, const float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::pow (a[i], b[i]);
}

void SignalProcessing::clip (const float* a, float lo, float hi, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        const float x = a[i] < lo ? lo : a[i];
        out[i] = hi < x ? hi : x;
    }
}

void SignalProcessing::ramp (float start, float step, float* out, unsigned long n)
{
    // A 32-bit index converts to float in vector registers; blocks never come near 2^31.
    const auto count = static_cast<int> (n);
    for (int i = 0; i < count; ++i)
        out[i] = start + static_cast<float> (i) * step;
}

void SignalProcessing::ramp (double start, double step, double* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = start + static_cast<double> (i) * step;
}

void SignalProcessing::frac (float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = a[i] - truncOne (a[i]);
}

void SignalProcessing::abs (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fabs (a[i]);
}

void SignalProcessing::fill (float* out, float s, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s;
}

void SignalProcessing::fill (double* out, double s, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = s;
}

void SignalProcessing::clear (float* out, unsigned long n)
{
    fill (out, 0.0f, n);
}

void SignalProcessing::clear (double* out, unsigned long n)
{
    fill (out, 0.0, n);
}

void SignalProcessing::flushDenormals (float* a, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        a[i] = std::fabs (a[i]) < FLT_MIN ? 0.0f : a[i];
}

void SignalProcessing::tableRead (const float* a, const float* table, unsigned long tableSize, float* out,
                                  unsigned long n)
{
    if (tableSize == 0)
        return clear (out, n);

    const float last = static_cast<float> (tableSize - 1);
    for (unsigned long i = 0; i < n; ++i)
    {
        const float p = a[i];
        if (! (p >= 0.0f)) // below the table, or not a number
        {
            out[i] = table[0];
        }
        else if (p >= last)
        {
            out[i] = table[tableSize - 1];
        }
        else
        {
            const auto k = static_cast<unsigned long> (p);
            const float f = p - static_cast<float> (k);
            out[i] = table[k] + f * (table[k + 1] - table[k]);
        }
    }
}

void SignalProcessing::cos (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::cos (a[i]);
}

void SignalProcessing::sin (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sin (a[i]);
}

void SignalProcessing::tanh (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::tanh (a[i]);
}

void SignalProcessing::atan (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::atan (a[i]);
}

void SignalProcessing::exp (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::exp (a[i]);
}

void SignalProcessing::log (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::log (a[i]);
}

void SignalProcessing::log_ten (const float* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::log10 (a[i]);
}

void SignalProcessing::peak (const float* a, float* out, unsigned long n)
{
    float m = 0.0f;
    for (unsigned long i = 0; i < n; ++i)
    {
        const float v = std::fabs (a[i]);
        m = v > m ? v : m;
    }
    *out = m;
}

void SignalProcessing::minMax (const float* a, float* min, float* max, unsigned long n)
{
    SignalProcessing::min (a, min, n);
    SignalProcessing::max (a, max, n);
}

void SignalProcessing::max (const float* a, float* out, unsigned long n)
{
    float m = -HUGE_VALF;
    for (unsigned long i = 0; i < n; ++i)
        m = a[i] > m ? a[i] : m;
    *out = m;
}

void SignalProcessing::min (const float* a, float* out, unsigned long n)
{
    float m = HUGE_VALF;
    for (unsigned long i = 0; i < n; ++i)
        m = a[i] < m ? a[i] : m;
    *out = m;
}

void SignalProcessing::max_index (const float* a, float* value, unsigned long* index, unsigned long n)
{
    float m = -HUGE_VALF;
    unsigned long at = 0;
    for (unsigned long i = 0; i < n; ++i)
    {
        if (a[i] > m)
        {
            m = a[i];
            at = i;
        }
    }
    *value = m;
    *index = at;
}

void SignalProcessing::min_index (const float* a, float* value, unsigned long* index, unsigned long n)
{
    float m = HUGE_VALF;
    unsigned long at = 0;
    for (unsigned long i = 0; i < n; ++i)
    {
        if (a[i] < m)
        {
            m = a[i];
            at = i;
        }
    }
    *value = m;
    *index = at;
}

void SignalProcessing::min_compare (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = b[i] < a[i] ? b[i] : a[i];
}

void SignalProcessing::max_compare (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = b[i] > a[i] ? b[i] : a[i];
}

void SignalProcessing::zero_crossings_index (const float* a, unsigned long maxCrossings, unsigned long* lastIndex,
                                             unsigned long* count, unsigned long n)
{
    unsigned long found = 0;
    unsigned long last = 0;
    for (unsigned long i = 1; i < n && found < maxCrossings; ++i)
    {
        if (std::signbit (a[i]) != std::signbit (a[i - 1]))
        {
            ++found;
            last = i;
        }
    }
    *count = found;
    *lastIndex = last;
}

void SignalProcessing::rms (const float* a, float* out, unsigned long n)
{
    if (n == 0)
    {
        *out = 0.0f;
        return;
    }
    float sum = 0.0f;
    for (unsigned long i = 0; i < n; ++i)
        sum += a[i] * a[i];
    *out = std::sqrt (sum / static_cast<float> (n));
}

void SignalProcessing::limit (const float* a, float t, float c, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? c : -c;
}

void SignalProcessing::threshold (const float* a, float t, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] >= t ? a[i] : 0.0f;
}

void SignalProcessing::mod (const float* a, const float* b, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::fmod (a[i], b[i]);
}

void SignalProcessing::interleaveStereo (const float* left, const float* right, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}

void SignalProcessing::doubleToFloat (const double* a, float* out, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        out[i] = static_cast<float> (a[i]);
}

void SignalProcessing::reverse (float* a, unsigned long n)
{
    for (unsigned long i = 0, j = n; i + 1 < j; ++i)
    {
        --j;
        const float t = a[i];
        a[i] = a[j];
        a[j] = t;
    }
}

void SignalProcessing::biquad (const float* in, const float* coefficients, float* out, unsigned long n,
                               BiquadState* state)
{
    auto* s = static_cast<AccelerateBiquadState*> (state);
    const float b0 = coefficients[0], b1 = coefficients[1], b2 = coefficients[2];
    const float a1 = coefficients[3], a2 = coefficients[4];

    // Direct form I with the history held in locals; in and out may be the same buffer.
    float x2 = s->inputs[0], x1 = s->inputs[1];
    float y2 = s->outputs[0], y1 = s->outputs[1];
    for (unsigned long k = 0; k < n; ++k)
    {
        const float x = in[k];
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[k] = y;
    }
    s->inputs[0] = x2;
    s->inputs[1] = x1;
    s->outputs[0] = y2;
    s->outputs[1] = y1;
}

BiquadState* SignalProcessing::biquad_createState()
{
    return new AccelerateBiquadState();
}

void SignalProcessing::biquad_destroyState (BiquadState* state)
{
    delete state;
}
