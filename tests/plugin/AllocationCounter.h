#pragma once

#include <cstddef>

/** Counts heap calls (malloc, calloc, realloc, aligned forms and free, which every operator new and delete goes
    through) made on the calling thread while a ScopedAllocationCount lives on it. The counting replaces the C
    library's allocator entry points in the test binary, so it is unavailable when a sanitizer owns them. */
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

private:
    std::size_t start;
};
} // namespace allocation_counter
