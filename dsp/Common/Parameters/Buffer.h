#pragma once

#include <cstdint>
#include <cstdlib>

/** A block of malloc'ed, zero-filled memory, freed with the record. */
template <typename T> struct Buffer
{
    Buffer() = default;
    /** Allocates: set-up only. */
    explicit Buffer (std::uint64_t count)
        : data (static_cast<T*> (std::calloc (count, sizeof (T)))), size (data != nullptr ? count : 0)
    {
    }
    ~Buffer() { std::free (data); }

    Buffer (const Buffer&) = delete;
    Buffer& operator= (const Buffer&) = delete;

    T* data = nullptr;
    std::uint64_t size = 0;
};
