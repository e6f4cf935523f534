/*
 * Counts heap calls in the test binary by defining malloc, calloc, realloc, free, the aligned
 * allocators and the global operator new and delete. Each of these notes the call and then
 * forwards to the C library's __libc_ functions. note writes only to thread-local state and only
 * while counting is set, so other threads' calls are never seen. ScopedAllocationCount records the
 * running total and switches counting on. countFromCodeUnder resolves the kept return addresses to
 * the loaded objects that hold them. Under AddressSanitizer or ThreadSanitizer the replacements
 * are compiled out and note is never called.
 */
#include "AllocationCounter.h"

#include <dlfcn.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <new>

// The sanitizers bring allocators of their own: gcc says so with __SANITIZE_*__, clang with __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELTRANE_SANITIZED_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(VELTRANE_SANITIZED_BUILD)
#define VELTRANE_COUNT_ALLOCATIONS 0
#else
#define VELTRANE_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Only the first 4096 callers in a scope are kept, though calls still grows past that, so
// countFromCodeUnder can report fewer calls than count.
constexpr std::size_t keptCallers = 4096;

// Plain thread-locals of the executable: static TLS, so reading them never allocates.
thread_local bool counting = false;
// Never reset: each scope reads it at construction and reports the difference from that reading.
thread_local std::size_t calls = 0;
thread_local std::array<void*, keptCallers> callers;
thread_local std::size_t recorded = 0;

inline void note (void* caller) noexcept
{
    if (! counting)
        return;
    if (recorded < keptCallers)
        callers[recorded++] = caller;
    ++calls;
}
} // namespace

#if VELTRANE_COUNT_ALLOCATIONS
#define VELTRANE_CALLER __builtin_extract_return_addr (__builtin_return_address (0))

extern "C"
{
    // Forwarding to these, rather than to malloc again, keeps the replacements from calling
    // themselves.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        note (VELTRANE_CALLER);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note (VELTRANE_CALLER);
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        note (VELTRANE_CALLER);
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        // free(nullptr) does nothing, so it is not counted.
        if (p != nullptr)
            note (VELTRANE_CALLER);
        __libc_free (p);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        note (VELTRANE_CALLER);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        note (VELTRANE_CALLER);
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        note (VELTRANE_CALLER);
        // The alignment must be a power of two and a multiple of the pointer size. With 8-byte
        // pointers, 24 passes the first test, but 24 & 23 is 16, so EINVAL is returned and out is
        // left untouched.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
}

// The global operator new and delete, so that each call is noted with the code that made it (through the C
// library's entry points it would be noted as the standard library's).
namespace
{
void* counted (std::size_t size, void* caller)
{
    note (caller);
    // A zero-byte request is made as one byte so that the result is a distinct non-null pointer. A
    // null result becomes a thrown bad_alloc.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void released (void* p, void* caller) noexcept
{
    if (p != nullptr)
        note (caller);
    __libc_free (p);
}
} // namespace

void* operator new (std::size_t size)
{
    return counted (size, VELTRANE_CALLER);
}
void* operator new[] (std::size_t size)
{
    return counted (size, VELTRANE_CALLER);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    note (VELTRANE_CALLER);
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    note (VELTRANE_CALLER);
    return __libc_malloc (size == 0 ? 1 : size);
}
void operator delete (void* p) noexcept
{
    released (p, VELTRANE_CALLER);
}
void operator delete[] (void* p) noexcept
{
    released (p, VELTRANE_CALLER);
}
void operator delete (void* p, std::size_t) noexcept
{
    released (p, VELTRANE_CALLER);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    released (p, VELTRANE_CALLER);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    released (p, VELTRANE_CALLER);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    released (p, VELTRANE_CALLER);
}
#endif

namespace allocation_counter
{
bool isAvailable() noexcept
{
    return VELTRANE_COUNT_ALLOCATIONS != 0;
}

// start is read before counting is turned on and recorded is cleared, so both the count and the
// kept callers cover only calls made after construction.
ScopedAllocationCount::ScopedAllocationCount() noexcept : start (calls)
{
    recorded = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    counting = false;
}

std::size_t ScopedAllocationCount::count() const noexcept
{
    return calls - start;
}

std::size_t ScopedAllocationCount::countFromCodeUnder (const std::string& folder) const
{
    // Counting is paused because building a string for each caller may allocate, which would add
    // entries to the very array being walked.
    const bool wasCounting = counting;
    counting = false;
    std::size_t found = 0;
    for (std::size_t i = 0; i < recorded; ++i)
    {
        Dl_info info{};
        // rfind at position 0 is a prefix test on the loaded object's file path; dladdr gives 0
        // for an address outside every loaded object.
        if (dladdr (callers[i], &info) != 0 && info.dli_fname != nullptr &&
            std::string (info.dli_fname).rfind (folder, 0) == 0)
            ++found;
    }
    counting = wasCounting;
    return found;
}
} // namespace allocation_counter
