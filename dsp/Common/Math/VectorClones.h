#pragma once

/** Function attributes for the vector code.

    VECTOR_CLONES: on x86-64 Linux a function is compiled twice, for the baseline and for AVX2 with FMA, and the
    loader picks the clone the processor runs. Not under ThreadSanitizer, whose instrumented resolvers run before
    its runtime is set up and crash the program at load; not under clang, which emits a cloned function only in a
    file that calls it, so a cloned member function called from other files would not link.

    ALWAYS_INLINE: a per-element or per-butterfly helper that must be inlined into each clone of its caller.

    NO_FP_CONTRACTION: at file scope, after the includes, in a file whose clones must give the baseline's results:
    GCC would otherwise fuse multiply-adds in the FMA clone. NO_SLP_VECTORIZE: a function whose clones must not pair
    independent statements into vectors. Both are GCC's own options and only GCC builds the clones; elsewhere they
    are nothing.
*/
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__) && ! defined(__clang__) &&                          \
    ! defined(__SANITIZE_THREAD__)
#define VECTOR_CLONES __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
#define VECTOR_CLONES
#endif

#if defined(__GNUC__) || defined(__clang__)
#define ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
#define ALWAYS_INLINE inline
#endif

#if defined(__GNUC__) && ! defined(__clang__)
#define NO_FP_CONTRACTION _Pragma ("GCC optimize (\"fp-contract=off\")")
#define NO_SLP_VECTORIZE __attribute__ ((optimize ("no-tree-slp-vectorize")))
#else
#define NO_FP_CONTRACTION
#define NO_SLP_VECTORIZE
#endif
