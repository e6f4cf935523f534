#pragma once

/** Relaxed atomic access to plain values that one thread writes and another polls (the kernel's feedback
    values and modulated flags, read by the editor's timer), so that neither side races on them. */
namespace SharedValue
{
template <typename T> inline void store (T& target, T v) noexcept
{
    __atomic_store (&target, &v, __ATOMIC_RELAXED);
}

template <typename T> inline T load (const T& source) noexcept
{
    T v;
    __atomic_load (&source, &v, __ATOMIC_RELAXED);
    return v;
}
} // namespace SharedValue
