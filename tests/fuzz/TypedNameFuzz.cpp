// A name typed for a preset (any bytes; the editor hands over a string, so only valid UTF-8 gets that far) through
// the name check, and any bytes through the display of file names. An accepted name must be portable and must name
// a file inside the preset folder (the file a save would write); a displayed name must be valid text without
// hidden controls. Any bytes also go through the casing and trimming that names, categories and searches take.

#include "FuzzSupport.h"

#include "Common/Text/UnicodeText.h"
#include "Input/Utf8Text.h"
#include "Preset/PresetManager.h"
#include "Preset/ResourcesManager.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto bytes = FuzzSupport::bytesOf (data, size);

    const auto shown = Utf8Text::toDisplayName (bytes);
    if (! Utf8Text::isValid ({shown.toRawUTF8(), shown.getNumBytesAsUTF8()}))
        FuzzSupport::fail ("a displayed name is not valid UTF-8");
    for (const auto c : shown)
        if (Utf8Text::isHiddenControl (c))
            FuzzSupport::fail ("a displayed name holds a hidden control character");

    // Casing and trimming keep well-formed text well-formed, leave the rest byte for byte, and fold alike.
    const auto upper = UnicodeText::upperCase (bytes);
    const auto folded = UnicodeText::folded (bytes);
    if (Utf8Text::isValid (bytes) &&
        ! (Utf8Text::isValid (upper) && Utf8Text::isValid (UnicodeText::lowerCase (bytes)) &&
           Utf8Text::isValid (folded)))
        FuzzSupport::fail ("casing made ill-formed text of well-formed text");
    if (UnicodeText::folded (upper) != folded || ! UnicodeText::equalIgnoringCase (upper, bytes))
        FuzzSupport::fail ("a name and its capitals fold apart");
    const auto trimmed = UnicodeText::trimmed (bytes);
    if (trimmed.size() > bytes.size() || bytes.find (trimmed) == std::string_view::npos)
        FuzzSupport::fail ("trimming made text of its own");

    const auto name = Utf8Text::toString (bytes);
    if (! name || ! PresetManager::isValidPresetName (*name))
        return 0;
    for (const auto c : *name)
        if (Utf8Text::isHiddenControl (c) || juce::String ("/\\<>:\"|?*").containsChar (c))
            FuzzSupport::fail ("an accepted name holds a character it must not");
    if (name->endsWithChar ('.') || name->endsWithChar (' ') || name->startsWithChar ('.'))
        FuzzSupport::fail ("an accepted name starts or ends badly");

    // The file a save under this name would write, as the library builds it.
    static const auto folder = []
    {
        FuzzSupport::useTemporaryHome();
        return ResourcesManager::getUserDirectory ("Presets");
    }();
    static PresetManager library ("vlprs", {}, {}, new PresetParser());
    const auto file = library.createPresetFile (*name);
    if (file.getParentDirectory() != folder || file.getFileName() != *name + ".vlprs")
        FuzzSupport::fail ("an accepted name leaves the preset folder");
    return 0;
}
