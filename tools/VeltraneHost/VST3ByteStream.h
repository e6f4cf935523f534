/*
 * An in-memory IBStream that grows as needed. The plug-in reads and writes bytes at a position
 * that seek moves and tell reports, over the public bytes vector, which the owner fills before
 * setState and reads after getState. The reference count starts at 1 and release only decrements
 * it, so the object lives exactly as long as its maker keeps it.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

/** A host's project data handed to IComponent::setState and filled by getState, as a DAW's stream. Made on
    the stack or as a member: release never deletes it. */
// The SDK's interfaces have no virtual destructor: COM objects end through release, and this one is never
// deleted through an interface.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")
class VST3ByteStream final : public Steinberg::IBStream
{
public:
    explicit VST3ByteStream (std::vector<char> content = {}) : bytes (std::move (content)) {}
    virtual ~VST3ByteStream() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID wanted, void** object) override
    {
        // Answers for IBStream and for its base FUnknown, and adds a reference for the pointer it
        // hands out, as COM rules require.
        if (Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::IBStream::iid) ||
            Steinberg::FUnknownPrivate::iidEqual (wanted, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = this;
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    // Owned by its maker: the count is kept only for the plug-in's own balance.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 count, Steinberg::int32* done) override
    {
        // available is negative after a seek past the end, and n is then clamped to 0; for
        // example, with 10 bytes, position 8 and count 5, n is 2 and position becomes 10.
        const auto available = static_cast<Steinberg::int64> (bytes.size()) - position;
        const auto n = static_cast<Steinberg::int32> (
            std::max<Steinberg::int64> (0, std::min<Steinberg::int64> (count, available)));
        if (n > 0)
            std::memcpy (buffer, bytes.data() + position, static_cast<std::size_t> (n));
        position += n;
        if (done != nullptr)
            *done = n;
        // A short or empty read still returns kResultTrue, and the caller learns the real count
        // from done.
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 count, Steinberg::int32* done) override
    {
        const auto* from = static_cast<const char*> (buffer);
        // Writing past the end grows the vector, and a gap left by a seek beyond it is
        // zero-filled: with 10 bytes, position 12 and count 3, the vector grows to 15 bytes and
        // bytes 10 and 11 are 0.
        bytes.resize (static_cast<std::size_t> (
            std::max<Steinberg::int64> (position + count, static_cast<Steinberg::int64> (bytes.size()))));
        std::memcpy (bytes.data() + position, from, static_cast<std::size_t> (count));
        position += count;
        if (done != nullptr)
            *done = count;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 where, Steinberg::int32 mode,
                                        Steinberg::int64* result) override
    {
        // Any mode other than set or current counts from the end.
        const auto base = mode == kIBSeekSet   ? 0
                          : mode == kIBSeekCur ? position
                                               : static_cast<Steinberg::int64> (bytes.size());
        // A target before the start is refused and leaves the position unchanged.
        if (base + where < 0)
            return Steinberg::kResultFalse;
        position = base + where;
        if (result != nullptr)
            *result = position;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* result) override
    {
        if (result == nullptr)
            return Steinberg::kInvalidArgument;
        *result = position;
        return Steinberg::kResultTrue;
    }

    std::vector<char> bytes;

private:
    Steinberg::int64 position = 0;
    std::atomic<Steinberg::uint32> references{1};
};
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
