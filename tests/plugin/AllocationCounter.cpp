#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>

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
// Plain thread-locals of the executable: static TLS, so reading them never allocates.
thread_local bool counting = false;
thread_local std::size_t calls = 0;

inline void note() noexcept
{
    if (counting)
        ++calls;
}
} // namespace

#if VELTRANE_COUNT_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        note();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        if (p != nullptr)
            note();
        __libc_free (p);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        note();
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
}
#endif

namespace allocation_counter
{
bool isAvailable() noexcept
{
    return VELTRANE_COUNT_ALLOCATIONS != 0;
}

ScopedAllocationCount::ScopedAllocationCount() noexcept : start (calls)
{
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
} // namespace allocation_counter
