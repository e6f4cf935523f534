#pragma once

#include <cstddef>
#include <string>

/** Counts heap calls (malloc, calloc, realloc, aligned forms, free, and operator new and delete) made on the
    calling thread while a ScopedAllocationCount lives on it, and keeps the immediate caller of each, so that the
    calls made by code of a loaded plug-in can be told apart. The counting replaces the C library's allocator
    entry points and the global operator new and delete in the test binary; a plug-in loaded into it binds to
    these too. It is unavailable when a sanitizer owns the allocator. */
namespace allocation_counter
{
/** Whether the replacement is in this build (false under sanitizers). */
bool isAvailable() noexcept;

class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    /** Heap calls on this thread since construction. */
    std::size_t count() const noexcept;
    /** Of those, the calls made directly by code of the shared object whose file lies under folder (the first
        callers are kept, a few thousand). Looks the callers up, so call it after the counted code has run. */
    std::size_t countFromCodeUnder (const std::string& folder) const;

private:
    std::size_t start;
};
} // namespace allocation_counter
