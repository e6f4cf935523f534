#pragma once

/** Forward real FFT of the pitch tracker.

    The interface, the sign convention, the output layout and the table set-up follow Takuya Ooura's
    general-purpose FFT package (fftsg.c, "Ooura's FFT"): rdft() with its cos/sin table w and its work
    area ip, whose first two entries record how large the tables are; the tables are built inside rdft()
    when ip says they are missing or too small. mayer_realfft() rearranges rdft()'s output into the
    layout of the Mayer real FFT, as Pure Data's binding of that package (d_fft_fftsg.c) does.

    The computation is our own: a complex FFT of n/2 points in Stockham autosort form (a radix-4 first
    stage, then radix 8 where the size allows and radix 4 or 2 for the rest), kept in split real and
    imaginary arrays so that every stage is a unit-stride loop the compiler vectorises, ping-ponging
    between the caller's buffer and one work buffer of n floats; it needs no bit reversal. The real
    transform is recovered from it with one twiddled pass over the bin pairs k, n/2 - k. On x86-64
    Linux the passes also come compiled for AVX2 with FMA, chosen at load time.

    Tables: w holds quarter-wave cosine tables cos (2πp/S), p < S/4, one for each power of two S from
    the prepared size down (sin (2πp/S) is the same table read backwards), so that a table built for a
    large size serves every smaller one with unit-stride reads.

    Threads: ooura_init() allocates when the prepared size grows (set-up only); mayer_realfft() and
    rdft() allocate nothing and may run on the audio thread once ooura_init() has prepared their size.
*/
class FFT
{
public:
    FFT() = default;
    ~FFT();

    FFT (const FFT&) = delete;
    FFT& operator= (const FFT&) = delete;

    /** Prepares the tables and the work buffer for transforms up to the largest power of two m <= n.
        Returns false when m < 64 (or n is too large to allocate); true when m is already prepared
        (nothing changes); otherwise frees the old tables, allocates zeroed ones for m (so the next
        transform fills them) and returns true. On a failed allocation nothing stays prepared.
        Allocates: call it in set-up, never on the audio thread. */
    bool ooura_init (int n);

    /** Prepares like ooura_init(), but with tables for m filled once per process and shared read-only by every
        FFT prepared this way; only the work buffer is this object's own. Transforms up to m then give the same
        values as with tables of their own. A later ooura_init() for a larger size takes tables of its own.
        Allocates (the shared tables on first use of a size): call it in set-up, never on the audio thread.
        Thread-safe. */
    bool useSharedTables (int n);

    /** Forward real FFT of n points in place, unscaled: data[0..n/2] = R[0..n/2] and
        data[n - k] = I[k] for 0 < k < n/2, with R[k] = Σ x[j] cos (2πjk/n), I[k] = Σ x[j] sin (2πjk/n).
        n must be a power of two of at least 64; otherwise, or when the tables cannot be prepared,
        data is left unchanged. Allocates only when n exceeds the prepared size. */
    void mayer_realfft (int n, float* data);

    /** The transform of mayer_realfft() for n points whose second half is zero, given only the first n/2 samples
        (left unchanged), into arrays in bin order: re[k] = R[k] for 0 <= k < n/2, im[0] = 0 and im[k] = I[k] for
        0 < k < n/2, bit for bit the values mayer_realfft() gives. scratch holds n floats of work; none of the four
        arrays may overlap. Same sizes and preparation as mayer_realfft(); otherwise nothing is written. */
    void realfftOfZeroPadded (int n, const float* samples, float* scratch, float* re, float* im);

    /** The package's real DFT in place, unscaled. sign 1: a[2k] = R[k], a[2k + 1] = I[k] for
        0 < k < n/2, a[0] = R[0], a[1] = R[n/2]. sign -1: the inverse of that layout without the 2/n
        scale. ip and w are the work area and the cos/sin table (2 + √(n/2) ints, n/2 floats, ip[0] = 0
        the first time); they are filled here when too small for n. Uses this object's work buffer:
        n must be a power of two from 8 up to the prepared size, otherwise a is left unchanged.
        Never allocates. */
    void rdft (int n, int sign, float* a, int* ip, float* w);

    /** Fills the tables of the complex transform: cosine tables for the sizes 2·nw, nw, ..., 4 in
        w[0..nw); ip[0] = nw. */
    static void makewt (int nw, int* ip, float* w);

    /** Fills the table of the real post-processing: cos (2πp/(4·nc)) for p < nc in c[0..nc);
        ip[1] = nc. */
    static void makect (int nc, int* ip, float* c);

    /** The largest transform size the tables are allocated for (0: none). */
    int preparedSize = 0;
    /** The package's work area ip: 2 + 2^⌊k/2⌋ ints for a prepared size 2^k. */
    int* bitReversalWork = nullptr;
    int bitReversalBytes = 0;
    /** The package's cos/sin table w: preparedSize / 2 floats. */
    float* trigTable = nullptr;

private:
    void release();

    /** Fills the tables for a transform of n points when ip says they are missing or too small. */
    static void prepareTables (int n, int* ip, float* w);

    /** Forward complex transform of the n/2 points held interleaved in source; source is the second
        buffer of the ping-pong, and the split result always ends in the work buffer. */
    float* forwardComplex (int n, float* source, const int* ip, const float* w);

    /** How the complex transform's source holds its N points: re, im pairs, the same with only the first N/2
        pairs given (the rest are zeros), or all real parts, then all imaginary parts. */
    enum class SourceLayout
    {
        interleaved,
        interleavedLowerHalf,
        split
    };

    /** Complex FFT of N >= 4 points with exponent +2πi/N: reads the source, then ping-pongs between first and
        second; returns the buffer that holds the result in split form (real parts, then imaginary parts). */
    static float* cftfsub (int N, const float* source, SourceLayout layout, float* first, float* second, const float* w,
                           int nw);

    /** The table cos (2πp/S), p < S/4, of size S inside w. */
    static const float* cosineTable (int S, const int* ip, const float* w);

    /** Real post-processing of the split complex result z into the Mayer layout (out may be z). */
    static void rftfsub_mayer (int n, const float* z, float* out, const float* table);
    /** Real post-processing of the split complex result z into the package's interleaved layout (out
        must not be z, which is overwritten). */
    static void rftfsub (int n, float* z, float* out, const float* table);
    /** Inverse of rftfsub(): from the package's layout to the conjugated split spectrum of the half-size
        complex transform. */
    static void rftbsub (int n, const float* a, float* z, const float* table);

    /** Second buffer of every transform: preparedSize floats. */
    float* work = nullptr;
    /** False while bitReversalWork and trigTable point at the shared tables. */
    bool ownsTables = true;
};
