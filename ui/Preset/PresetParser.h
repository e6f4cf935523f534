#pragma once

#include "PackInfo.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ParameterList;

/** Reads and writes preset files: a property list (XML) whose dict holds the categories and one key per
    parameter, in the processor's state format ("Parameters" with "PARAM" children carrying "id" and "value").
    Also reads a preset pack's "packInfo.plist". The virtual operations let a product store more than parameter
    values.

    Preset files are outside input: the parse functions read them with XmlReader (Expat), which refuses files
    over maxFileBytes, text that is not UTF-8, document type declarations and nesting deeper than maxNesting;
    only regular files are opened; the reader takes only finite numbers, clamped to the parameter's range.

    Threads: any thread but the audio thread (everything here allocates); one parser may serve several threads,
    as reading changes nothing in it.
*/
class PresetParser
{
public:
    struct PresetData
    {
        juce::ValueTree state;
        /** Values of the keys in extraKeys. */
        std::map<juce::String, juce::String> extraValues;
    };

    static constexpr juce::int64 maxFileBytes = 1 << 20;
    static constexpr int maxNesting = 32;

    virtual ~PresetParser() = default;

    /** A copy of defaultState with every key of the document that names one of its children applied. */
    virtual PresetData valueTreeFromPreset (const juce::ValueTree& defaultState, const juce::XmlElement* document,
                                            const ParameterList& parameters);
    /** The file's "plist" element for state, with the categories written in lower case. */
    virtual std::unique_ptr<juce::XmlElement> presetFromValueTree (const juce::ValueTree& state,
                                                                   const ParameterList& parameters,
                                                                   const std::vector<juce::String>& categories);
    /** Hook: adds elements to the dict after the categories. Empty here. */
    virtual void addExtraElementsToPreset (juce::XmlElement& dict);
    /** A folder's description from its "packInfo.plist"; type folder. */
    virtual PackInfo packInfoFromPlist (const juce::XmlElement* document);
    /** Hook: may add to the state about to be saved as host state. Empty here. */
    virtual void getExtraStateInformation (juce::ValueTree& state);
    /** Hook: may read from a restored host state. Empty here. */
    virtual void setExtraStateInformation (const juce::XmlElement& state);

    /** A state in the processor's format with every host parameter of parameters at its default, ids in
        ascending byte order, as the processor's parameter tree orders them. */
    static juce::ValueTree defaultStateOf (const ParameterList& parameters);

    /** The document's categories in file order, lower case. */
    std::vector<juce::String> categoriesFromPreset (const juce::XmlElement* document) const;

    /** The root element of text, or null when it does not parse or is refused (see the class comment). */
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);
    /** parseText of bytes that may be anything. */
    static std::unique_ptr<juce::XmlElement> parseBytes (std::string_view bytes);
    /** parseBytes of a file's content; null unless it is a regular file of at most maxFileBytes. File I/O. */
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
    /** parseFile of the file at path, spelled in the file system's bytes. File I/O. */
    static std::unique_ptr<juce::XmlElement> parseFileAt (const std::string& path);
    /** parseBytes of a stream's content; null when it holds more than maxFileBytes. */
    static std::unique_ptr<juce::XmlElement> parseStream (juce::InputStream& stream);
    /** The preset file's text: XML header, an empty line, two-space indents, CR LF line ends. */
    static juce::String toFileText (const juce::XmlElement& plist);

    /** Keys whose string values are set aside when a preset is read. */
    std::vector<juce::String> extraKeys;
};
