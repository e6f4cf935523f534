/*
 * Owns and maintains the preset library of one instance. It creates the ALL, FAVOURITES and USER
 * directories, adds factory packs from a resources folder or from a zip archive held in memory,
 * lists user presets from the user folder and an older location, and loads, saves and deletes
 * presets through the delegate. presets and directories are shared with a background category
 * scan, so each read or change of them takes listLock, while folder listing and file reading
 * happen outside it. init fills the library, sorts it with DEFAULT at the front, loads the initial
 * preset and starts the scan; the destructor stops the scan and waits for it before deleting
 * anything.
 */
#include "PresetManager.h"

#include "BinaryData.h"
#include "ResourcesManager.h"

#include "Input/FileIO.h"
#include "Input/UnicodeString.h"
#include "Input/Utf8Text.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace
{
// The tag every preset carries; filterPresets uses it when no directory is selected.
const juce::String allName ("ALL");

bool isMessageThread()
{
    // Without a message manager (a tool, a test) the calling thread is the only one that runs the library.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->isThisTheMessageThread();
}

using NamePair = std::pair<juce::String, juce::String>;

// Folds both halves of a (directory, preset) pair, so that pairs differing only in case become one
// map key.
NamePair foldedPair (const NamePair& pair)
{
    return {UnicodeString::folded (pair.first), UnicodeString::folded (pair.second)};
}

bool contains (const std::vector<juce::String>& list, const juce::String& item)
{
    return std::find (list.begin(), list.end(), item) != list.end();
}

/** The file called name in folder. Never getChildFile for a name from outside: it reads a name starting with "~"
    as a home folder, and such a name then lands wherever the host's working folder is. */
juce::File childFile (const juce::File& folder, const juce::String& name)
{
    // The path is built by plain concatenation, so the name is taken literally, with no "~" or
    // other interpretation.
    return juce::File (folder.getFullPathName() + "/" + name);
}

/** A preset file found in a folder. */
struct ListedFile
{
    /** The path as the file system spells it. */
    std::string path;
    /** The file; its name holds replacement characters where the real name is not valid UTF-8. */
    juce::File file;
    /** The name without extension, as shown (see Utf8Text::toDisplayName). */
    juce::String stem;
    /** Whether file names the real file (the name is valid UTF-8). */
    bool exact = true;
};

/** The regular files "*.<extension>" directly in folder, in byte order of their names. Only looks: nothing is
    opened. */
std::vector<ListedFile> listPresetFiles (const juce::File& folder, const std::string& extension)
{
    std::vector<ListedFile> files;
    // An unset folder or an empty extension lists nothing.
    if (folder == juce::File() || extension.empty())
        return files;
    const auto folderPath = folder.getFullPathName().toStdString();
    const auto suffix = "." + extension;
    auto entries = FileIO::listFolder (folderPath);
    // Sorting by the raw bytes of the names gives an order that does not depend on locale or on
    // how names decode.
    std::sort (entries.begin(), entries.end(),
               [] (const FileIO::Entry& a, const FileIO::Entry& b) { return a.name < b.name; });
    for (const auto& entry : entries)
    {
        const auto& name = entry.name;
        // Folders and other non-regular entries are skipped, as are names that are nothing but the
        // suffix, such as ".xyz" for extension "xyz".
        if (entry.kind != FileIO::Kind::regular || name.size() <= suffix.size() ||
            name.compare (name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // Empty when the name is not valid UTF-8; such a file keeps its real path but gets a
        // display name with replacement characters.
        const auto exactName = Utf8Text::toString (name);
        ListedFile listed;
        listed.path = FileIO::childPath (folderPath, name);
        listed.stem = Utf8Text::toDisplayName (std::string_view (name).substr (0, name.size() - suffix.size()));
        listed.exact = exactName.has_value();
        // A name that does not decode gets a File built from the display stem plus suffix; only
        // path reaches the real file.
        listed.file = childFile (folder, exactName ? *exactName : listed.stem + suffix);
        files.push_back (std::move (listed));
    }
    return files;
}

/** Categories as the preset writer stores them: lower case, empty ones left out. */
std::vector<juce::String> storedCategories (const std::vector<juce::String>& categories)
{
    // Example: {"Bass", "", "LEAD"} becomes the folded {"bass", "lead"}.
    std::vector<juce::String> result;
    for (const auto& category : categories)
        if (category.isNotEmpty())
            result.push_back (UnicodeString::folded (category));
    return result;
}

/** Detaches presets from their directories in one pass per directory (each preset's destructor would search its
    directory's list, which is slow for thousands of presets), then deletes them. */
void deletePresets (const std::vector<Preset*>& doomed, const std::vector<PresetDirectory*>& directories)
{
    const std::unordered_set<Preset*> set (doomed.begin(), doomed.end());
    for (auto* directory : directories)
    {
        auto& list = directory->presets;
        list.erase (std::remove_if (list.begin(), list.end(), [&set] (Preset* p) { return set.count (p) != 0; }),
                    list.end());
    }
    for (auto* preset : doomed)
    {
        // Clearing directory makes the destructor skip its own list search, since the lists were
        // already cleaned above.
        preset->directory = nullptr;
        delete preset;
    }
}
} // namespace

PresetManager::PresetManager (const std::string& extension, PresetsBinData data, const std::string& initialPreset,
                              PresetParser* presetParser)
    : PresetManager (archiveSource, extension, data, initialPreset, presetParser)
{
}

PresetManager::PresetManager (const std::string& extension, const std::string& initialPreset,
                              PresetParser* presetParser)
    : PresetManager (folderSource, extension, {}, initialPreset, presetParser)
{
}

PresetManager::PresetManager() : PresetManager (noFactorySource, {}, {}, {}, new PresetParser()) {}

PresetManager::PresetManager (int source, const std::string& extension, PresetsBinData data,
                              const std::string& initialPreset, PresetParser* presetParser)
    : parser (presetParser), factorySource (source), fileExtension (extension), initialPresetName (initialPreset),
      factoryData (data)
{
    // The three built-in directories are always present; factory folders are added during init and
    // sorted after them by type.
    directories.push_back (new PresetDirectory (PackInfo::allPresets, {}));
    directories.push_back (new PresetDirectory (PackInfo::favourites, {}));
    userDirectory = new PresetDirectory (PackInfo::userPresets, {});
    directories.push_back (userDirectory);
}

PresetManager::~PresetManager()
{
    // The scan checks this flag before each preset, so it ends after at most one more file.
    keepCheckingCategories = false;
    // Destroying futures from std::async waits for their tasks, so no scan still touches presets
    // when they are deleted below.
    backgroundTasks.clear();

    const juce::ScopedLock lock (listLock);
    deletePresets (presets, directories);
    presets.clear();
    for (auto* directory : directories)
        delete directory;
    directories.clear();
    delete parser;
    // The archive reads from archiveStream, so it is released first.
    factoryArchive.reset();
    archiveStream.reset();
}

void PresetManager::init (PresetManagerDelegate* presetDelegate, DSPKernel* kernel, const juce::ValueTree& state)
{
    delegate = presetDelegate;
    // A deep copy is kept as the DEFAULT preset's state, detached from the caller's tree.
    defaultState = state.createCopy();
    initKernel (kernel);

    // Saves interrupted in an earlier run left their temporary files behind.
    const auto userFolder = ResourcesManager::getUserDirectory ("Presets");
    if (userFolder.isDirectory())
        FileIO::removeStaleFiles (userFolder.getFullPathName().toStdString(), FileIO::isSavingTemporary,
                                  FileIO::staleAge);

    if (factorySource == folderSource)
        retrieveFactoryPresetsFromResourcesDir();
    else if (factorySource == archiveSource && factoryData.data != nullptr && factoryData.size > 0)
    {
        // The stream is told not to copy the factory data, so that buffer must stay valid for the
        // manager's whole life.
        archiveStream =
            std::make_unique<juce::MemoryInputStream> (factoryData.data, static_cast<size_t> (factoryData.size), false);
        factoryArchive = std::make_unique<juce::ZipFile> (*archiveStream);
        retrieveFactoryPresetsFromBinData();
    }
    // Sorting here puts the factory presets in order and inserts DEFAULT at the front; refreshing
    // the user presets sorts again after adding them.
    sortPresetsAfterRetrieving();
    retrieveUserPresets();
    retrieveExtraFactoryResources();
    retrieveExtraUserResources();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";
    userDirectory->image = drawUserImage();

    // The initial preset is looked up by name and loaded through the delegate.
    if (! initialPresetName.empty())
        setPreset (juce::String (initialPresetName), true);

    std::vector<Preset*> snapshot;
    {
        const juce::ScopedLock lock (listLock);
        // The scan gets its own copy of the list, so it never iterates presets while another
        // thread changes it.
        snapshot = presets;
    }
    startCategoryScan (std::move (snapshot));
    // Set only after the first scan has started, so the user presets that refreshes made during
    // init are read by this scan rather than by one of their own.
    categoryScanStarted = true;
}

bool PresetManager::setPreset (const juce::String& presetName, bool load)
{
    // Preset names are stored upper-cased, so the wanted name is cased the same way before the
    // exact search.
    const auto wanted = UnicodeString::upperCase (presetName);
    Preset* found = nullptr;
    {
        const juce::ScopedLock lock (listLock);
        for (auto* preset : presets)
            if (preset->name == wanted)
            {
                found = preset;
                break;
            }
        // Earlier versions cased names by the host's locale: a state saved in a Turkish host names SİNE, one saved
        // in a host without a locale CAFé. Such a name finds the preset it was saved from.
        if (found == nullptr)
        {
            const auto key = UnicodeString::folded (presetName);
            for (auto* preset : presets)
                if (UnicodeString::folded (preset->name) == key)
                {
                    found = preset;
                    break;
                }
        }
    }
    if (found == nullptr)
        return false;

    // load false only marks the preset as current and requested without reading any data, as when
    // restoring a state that already holds its values.
    if (load)
        setPreset (found);
    else
    {
        currentPreset = found;
        requestedPreset = found;
    }
    return true;
}

bool PresetManager::setPreset (Preset* preset)
{
    if (preset == nullptr)
        return false;
    // requestedPreset changes even when nothing is loaded: the preset is already current, or there
    // is no delegate.
    requestedPreset = preset;
    if (preset == currentPreset || delegate == nullptr)
        return false;

    std::unique_ptr<juce::XmlElement> document;
    switch (preset->presetType)
    {
    case Preset::userType:
    case Preset::folderFileType:
        document = PresetParser::parseFileAt (preset->nativePath);
        break;
    case Preset::archiveType:
        // The index is checked against the archive before a stream is opened; a failed check or
        // stream leaves document null.
        if (factoryArchive != nullptr && preset->archiveIndex >= 0 &&
            preset->archiveIndex < factoryArchive->getNumEntries())
            if (std::unique_ptr<juce::InputStream> stream{factoryArchive->createStreamForEntry (preset->archiveIndex)})
                document = PresetParser::parseStream (*stream);
        break;
    default:
        break;
    }

    PresetParser::PresetData data;
    // DEFAULT takes a copy of the stored default state. Any other preset is built by the parser
    // from the default state and the document, which is null when the read failed.
    if (preset->isDefault())
        data.state = defaultState.createCopy();
    else
        data = parser->valueTreeFromPreset (defaultState, document.get(), *delegate->getParameters());

    delegate->replaceTreeState (data.state);
    presetModified = false;
    presetNameChanged = true;
    // currentPreset changes only after onPresetLoading, so during that call it still names the
    // previous preset.
    onPresetLoading (requestedPreset, data);
    currentPreset = requestedPreset;
    return true;
}

void PresetManager::sortPresets()
{
    // Sorting happens only when flagged and only on the message thread; other threads leave the
    // flag set for a later call.
    if (! needsSorting.load() || ! isMessageThread())
        return;
    {
        const juce::ScopedLock lock (listLock);
        std::stable_sort (presets.begin(), presets.end(), Preset::comparePresets);
    }
    // Asks the delegate to re-apply the favourites, so stars follow the presets after the reorder.
    if (delegate != nullptr)
        delegate->retrieveFavoritePresets();
    presetListChanged = true;
    needsSorting = false;
}

void PresetManager::parameterHasChanged()
{
    // Any parameter change marks the loaded preset as modified and asks for the shown name to be
    // refreshed.
    presetModified = true;
    presetNameChanged = true;
}

std::vector<Preset*> PresetManager::filterPresets()
{
    const juce::ScopedLock lock (listLock);
    // Example: with FAVOURITES selected, categories {"bass"} and search "pad", a preset is kept
    // when it is tagged FAVOURITES, its categories include bass, and its folded name contains pad.
    const auto directoryName = selectedDirectory != nullptr ? selectedDirectory->name : allName;
    const auto search = UnicodeString::folded (searchText);

    std::vector<Preset*> result;
    for (auto* preset : presets)
    {
        if (! contains (preset->tags, directoryName))
            continue;
        const bool inCategory =
            selectedCategories.empty() ||
            std::any_of (selectedCategories.begin(), selectedCategories.end(),
                         [preset] (const juce::String& category) { return contains (preset->categories, category); });
        if (inCategory && (search.isEmpty() || UnicodeString::folded (preset->name).contains (search)))
            result.push_back (preset);
    }
    return result;
}

bool PresetManager::savePresetAs (const juce::String& presetName, const std::vector<juce::String>& categories)
{
    if (delegate == nullptr)
        return false;
    // Returns an empty File for an invalid name or a missing user folder, and otherwise the file
    // to write, which may be an existing one.
    const auto target = createPresetFile (presetName);
    if (target == juce::File())
        return false;

    const auto plist =
        parser->presetFromValueTree (delegate->getCurrentTreeState(), *delegate->getParameters(), categories);
    const auto text = PresetParser::toFileText (*plist);
    const auto targetPath = target.getFullPathName().toStdString();
    // writeReplacing receives the UTF-8 bytes with their length; a failed write leaves the library
    // unchanged and returns false.
    if (! FileIO::writeReplacing (targetPath, {text.toRawUTF8(), text.getNumBytesAsUTF8()}))
        return false;

    // A file of the same name in the older location would otherwise be listed beside the new one
    // or shadow it.
    removeFileFromLegacyLocationIfNeeded (presetName);
    // The saved preset's categories are known: nothing needs to read the file again.
    refreshUserPresets (targetPath, storedCategories (categories));
    return true;
}

juce::File PresetManager::createPresetFile (const juce::String& presetName)
{
    if (! isValidPresetName (presetName))
        return {};
    const auto folder = ResourcesManager::getUserDirectory ("Presets");
    if (! folder.isDirectory())
        return {};

    // Names are shown upper-cased, so a name that differs only in case is the same preset: keep its file.
    for (const auto& existing : listPresetFiles (folder, fileExtension))
        if (existing.exact && UnicodeString::equalIgnoringCase (existing.stem, presetName))
            return existing.file;
    return childFile (folder, presetName + "." + juce::String (fileExtension));
}

void PresetManager::removeFileFromLegacyLocationIfNeeded (const juce::String& presetName)
{
    // The older location is the user directory itself, one level above the Presets folder.
    const auto folder = ResourcesManager::getUserDirectory ({});
    if (! folder.isDirectory())
        return;
    // A name that does not decode shows like others; it is never taken for the file of a name.
    for (const auto& legacy : listPresetFiles (folder, fileExtension))
        if (legacy.exact && UnicodeString::equalIgnoringCase (legacy.stem, presetName))
            ::unlink (legacy.path.c_str());
}

bool PresetManager::deletePreset (Preset* preset)
{
    std::string presetPath;
    juce::String presetName;
    {
        const juce::ScopedLock lock (listLock);
        if (preset == nullptr || std::find (presets.begin(), presets.end(), preset) == presets.end() ||
            ! preset->isUser())
            return false;
        // The path and name are copied because retrieveUserPresets below deletes this Preset
        // object.
        presetPath = preset->nativePath;
        presetName = preset->name;
    }
    // Only a regular file that unlink removes counts as deleted; otherwise nothing else is
    // touched.
    if (presetPath.empty() || ! FileIO::isRegularFile (presetPath) || ::unlink (presetPath.c_str()) != 0)
        return false;

    // Only a name that decodes can be matched in the older location: two names that do not may show alike.
    if (Utf8Text::isValid (presetPath.substr (presetPath.find_last_of ('/') + 1)))
        removeFileFromLegacyLocationIfNeeded (presetName);
    // Rebuilds the user presets from the folders, which drops the deleted one; preset is a
    // dangling pointer from here on.
    retrieveUserPresets();
    {
        // The preset's star goes with it, even while its line names no listed preset.
        const juce::ScopedLock lock (listLock);
        const auto directoryName = userDirectory->name;
        unlistedFavourites.erase (
            std::remove_if (unlistedFavourites.begin(), unlistedFavourites.end(),
                            [&] (const FavoritePresetData& line)
                            {
                                return UnicodeString::equalIgnoringCase (line.directoryName, directoryName) &&
                                       UnicodeString::equalIgnoringCase (line.presetName, presetName);
                            }),
            unlistedFavourites.end());
    }
    // Both pointers are cleared, since either could have named the deleted preset.
    currentPreset = nullptr;
    requestedPreset = nullptr;
    // Writes the favourites without the deleted preset's star.
    saveFavoritePresets();
    return true;
}

void PresetManager::saveFavoritePresets()
{
    std::vector<FavoritePresetData> lines;
    {
        const juce::ScopedLock lock (listLock);
        for (const auto* preset : presets)
            if (preset->isFavourite)
                lines.push_back (
                    {preset->directory != nullptr ? preset->directory->name : juce::String(), preset->name});
        // Stars whose lines name no listed preset are written back too, so they survive while
        // their presets are missing.
        lines.insert (lines.end(), unlistedFavourites.begin(), unlistedFavourites.end());
    }
    if (delegate != nullptr)
        delegate->saveFavoritePresets (favouritesToText (lines));
}

void PresetManager::retrieveFavoritePresets (const juce::String& favourites)
{
    const auto lines = favouritesFromText (favourites);

    const juce::ScopedLock lock (listLock);
    // The presets by (directory, preset) pair as listed, and as folded: earlier versions cased names by the host's
    // locale, so a line written in another host may differ from the list in case alone. A line stars the presets
    // it names exactly, else those it names but for case. The text comes from a file and may hold any number of
    // lines, so each is looked up rather than compared with every preset.
    std::map<NamePair, std::vector<Preset*>> listed;
    std::map<NamePair, std::vector<Preset*>> listedFolded;
    for (auto* preset : presets)
    {
        // Every star is cleared first, so only the presets named in the text end up starred.
        preset->setIsFavorite (false);
        const NamePair pair{preset->directory != nullptr ? preset->directory->name : juce::String(), preset->name};
        listed[pair].push_back (preset);
        listedFolded[foldedPair (pair)].push_back (preset);
    }
    unlistedFavourites.clear();
    for (const auto& line : lines)
    {
        const NamePair pair{line.directoryName, line.presetName};
        const std::vector<Preset*>* named = nullptr;
        if (const auto exact = listed.find (pair); exact != listed.end())
            named = &exact->second;
        else if (const auto alike = listedFolded.find (foldedPair (pair)); alike != listedFolded.end())
            named = &alike->second;
        if (named == nullptr)
        {
            // A line naming no preset is kept as is, and saveFavoritePresets writes it back.
            unlistedFavourites.push_back (line);
            continue;
        }
        for (auto* preset : *named)
            preset->setIsFavorite (true);
    }
}

std::vector<PresetManager::FavoritePresetData> PresetManager::favouritesFromText (const juce::String& favourites)
{
    std::vector<FavoritePresetData> lines;
    std::set<std::pair<juce::String, juce::String>> seen;
    juce::StringArray texts;
    texts.addTokens (favourites, "\n", {});
    for (const auto& text : texts)
    {
        juce::StringArray parts;
        parts.addTokens (text, "/", {});
        // Lines are "DIRECTORY/PRESET". A line that does not split into exactly two parts is
        // dropped, and so is a repeated pair: "USER/PAD\nUSER/PAD\nBAD" gives one line.
        if (parts.size() == 2 && seen.emplace (parts[0], parts[1]).second)
            lines.push_back ({parts[0], parts[1]});
    }
    return lines;
}

juce::String PresetManager::favouritesToText (const std::vector<FavoritePresetData>& lines)
{
    juce::String text;
    // The inverse of favouritesFromText: one "directory/preset" line each, each ending in a
    // newline.
    for (const auto& line : lines)
        text << line.directoryName << "/" << line.presetName << "\n";
    return text;
}

void PresetManager::getExtraStateInformation (juce::ValueTree& state)
{
    parser->getExtraStateInformation (state);
}

void PresetManager::setExtraStateInformation (const juce::XmlElement& state)
{
    parser->setExtraStateInformation (state);
}

void PresetManager::retrieveUserPresets()
{
    // No path is saved, so categories come only from the presets being replaced, or from a later
    // scan.
    refreshUserPresets ({}, {});
}

void PresetManager::refreshUserPresets (const std::string& savedPath, const std::vector<juce::String>& savedCategories)
{
    // The folders are listed before the lock is taken: the category scan must never wait for file I/O.
    const auto folder = ResourcesManager::getUserDirectory ("Presets");
    const bool folderExists = folder.isDirectory();
    std::vector<ListedFile> files;
    if (folderExists)
    {
        files = listPresetFiles (folder, fileExtension);
        std::unordered_set<juce::String> listed;
        for (const auto& file : files)
            if (file.exact)
                listed.insert (UnicodeString::upperCase (file.stem));
        // A file in the older location is added unless the Presets folder has an exact file with
        // the same upper-cased name; a name that does not decode is always added.
        for (auto& legacy : listPresetFiles (ResourcesManager::getUserDirectory ({}), fileExtension))
            if (! legacy.exact || listed.count (UnicodeString::upperCase (legacy.stem)) == 0)
                files.push_back (std::move (legacy));
    }

    std::vector<Preset*> unread;
    {
        const juce::ScopedLock lock (listLock);
        // Every user preset is made again from the folders; the categories already read are kept by path.
        std::unordered_map<std::string, std::vector<juce::String>> knownCategories;
        std::vector<Preset*> doomed;
        std::vector<Preset*> kept;
        for (auto* preset : presets)
        {
            if (! preset->isUser())
            {
                kept.push_back (preset);
                continue;
            }
            // Categories are kept by path, so a preset remade for the same file does not need its
            // file read again.
            knownCategories[preset->nativePath] = preset->categories;
            if (currentPreset == preset)
                currentPreset = nullptr;
            if (requestedPreset == preset)
                requestedPreset = nullptr;
            doomed.push_back (preset);
        }
        deletePresets (doomed, directories);
        presets = std::move (kept);
        // With no Presets folder there are no user presets at all, and the function ends here,
        // without asking the delegate for favourites and without a scan.
        if (! folderExists)
            return;

        for (const auto& file : files)
        {
            std::vector<juce::String> categories;
            bool known = true;
            // The file just saved takes the categories the caller gave, a file seen before takes
            // the ones kept for its path, and any other is queued for reading.
            if (file.path == savedPath)
                categories = savedCategories;
            else if (const auto found = knownCategories.find (file.path); found != knownCategories.end())
                categories = found->second;
            else
                known = false;
            auto* preset =
                Preset::MakeUserPreset (file.file, UnicodeString::upperCase (file.stem), userDirectory, categories);
            // The constructor set nativePath from the File, which holds replacement characters for
            // a name that does not decode; the listed path is the real one.
            preset->nativePath = file.path;
            presets.push_back (preset);
            if (! known)
                unread.push_back (preset);
        }
        // Stable sort keeps DEFAULT first and puts the new user presets among the rest by name.
        std::stable_sort (presets.begin(), presets.end(), Preset::comparePresets);
    }
    // The remade presets have no stars yet, so the delegate re-applies the favourites.
    if (delegate != nullptr)
        delegate->retrieveFavoritePresets();
    // At start-up the scan of every preset reads them; later, only the files that appeared meanwhile are read.
    if (categoryScanStarted && ! unread.empty())
        startCategoryScan (std::move (unread));
}

void PresetManager::retrieveFactoryPresetsFromBinData()
{
    if (factoryArchive == nullptr)
        return;
    const auto extensionSuffix = "." + juce::String (fileExtension);
    PresetDirectory* current = nullptr;

    for (int i = 0; i < factoryArchive->getNumEntries(); ++i)
    {
        const auto entryName = factoryArchive->getEntry (i)->filename;
        // Entries are taken in archive order, and a folder entry must come before its files:
        // "Presets/Bass/" opens directory BASS, and files before any folder entry are skipped.
        if (entryName == "Presets/")
            continue;

        if (entryName.endsWithChar ('/'))
        {
            // "Presets/Bass/" loses its slash and the part up to the first "/", giving "BASS".
            const auto directoryName =
                UnicodeString::upperCase (entryName.dropLastCharacters (1)).fromFirstOccurrenceOf ("/", false, false);
            current = new PresetDirectory (PackInfo::folder, directoryName);
            const juce::ScopedLock lock (listLock);
            directories.push_back (current);
        }
        else if (current == nullptr)
            continue;
        else if (entryName.endsWith (extensionSuffix))
        {
            // "Presets/Bass/Sub.xyz" loses its extension and two leading folders, giving "SUB".
            const auto presetName = UnicodeString::upperCase (entryName.dropLastCharacters (extensionSuffix.length())
                                                                  .fromFirstOccurrenceOf ("/", false, false)
                                                                  .fromFirstOccurrenceOf ("/", false, false));
            retrievePresetFromZipEntry (i, current, presetName, *factoryArchive);
        }
        else if (entryName.contains ("packInfo.plist"))
        {
            if (std::unique_ptr<juce::InputStream> stream{factoryArchive->createStreamForEntry (i)})
            {
                const auto document = PresetParser::parseStream (*stream);
                // packInfo.plist replaces the whole packInfo of the directory opened last.
                current->packInfo = parser->packInfoFromPlist (document.get());
            }
        }
        else if (entryName.contains ("packImage.png"))
        {
            if (std::unique_ptr<juce::InputStream> stream{factoryArchive->createStreamForEntry (i)})
                current->image = juce::ImageFileFormat::loadFrom (*stream);
        }
    }
}

void PresetManager::retrieveFactoryPresetsFromResourcesDir()
{
    const auto root = ResourcesManager::getResourcesDirectory ("Presets");
    if (! root.isDirectory())
        return;
    const auto rootPath = root.getFullPathName().toStdString();

    for (const auto& entry : FileIO::listFolder (rootPath))
    {
        if (entry.kind != FileIO::Kind::directory)
            continue;
        const auto exactName = Utf8Text::toString (entry.name);
        // A folder whose name does not decode gets a File built from its display name, while
        // folderPath keeps the real path for reading.
        const auto folder = childFile (root, exactName ? *exactName : Utf8Text::toDisplayName (entry.name));
        const auto folderPath = FileIO::childPath (rootPath, entry.name);
        auto* directory = new PresetDirectory (folder);
        // The constructor named the directory from the File; the display name is set explicitly
        // here, and presets are tagged with it.
        directory->name = UnicodeString::upperCase (Utf8Text::toDisplayName (entry.name));

        const auto files = listPresetFiles (folder, fileExtension);
        const auto packInfo = PresetParser::parseFileAt (FileIO::childPath (folderPath, "packInfo.plist"));
        if (packInfo != nullptr)
            directory->packInfo = parser->packInfoFromPlist (packInfo.get());
        // The pack image is read only up to 4 MiB.
        constexpr std::size_t maxImageBytes = 4 << 20;
        if (const auto image = FileIO::readRegularFile (FileIO::childPath (folderPath, "packImage.png"), maxImageBytes))
            directory->image = juce::ImageFileFormat::loadFrom (image->data(), image->size());

        // The lock is taken only to publish the directory and its presets; the folder was listed
        // and read above without it.
        const juce::ScopedLock lock (listLock);
        directories.push_back (directory);
        for (const auto& file : files)
        {
            // Folder presets start with no categories; the category scan reads them later.
            auto* preset =
                new Preset (file.file, UnicodeString::upperCase (file.stem), directory, {directory->name}, {});
            preset->nativePath = file.path;
            presets.push_back (preset);
        }
    }
}

void PresetManager::sortPresetsAfterRetrieving()
{
    const juce::ScopedLock lock (listLock);
    std::stable_sort (directories.begin(), directories.end(), PresetDirectory::compareDirectories);
    std::stable_sort (presets.begin(), presets.end(), Preset::comparePresets);
    // After the sort, the front directory is ALL, the only one of type allPresets, so DEFAULT
    // belongs to ALL and sits at the front of the list.
    presets.insert (presets.begin(), new Preset (defaultState, directories.front()));
}

void PresetManager::retrievePresetFromZipEntry (int index, PresetDirectory* presetDirectory,
                                                const juce::String& presetName, juce::ZipFile& archive)
{
    std::vector<juce::String> categories;
    // Categories are read here because the category scan skips archive presets.
    if (std::unique_ptr<juce::InputStream> stream{archive.createStreamForEntry (index)})
    {
        const auto document = PresetParser::parseStream (*stream);
        categories = parser->categoriesFromPreset (document.get());
    }
    const juce::ScopedLock lock (listLock);
    presets.push_back (new Preset (index, presetName, presetDirectory, {presetDirectory->name}, categories));
}

void PresetManager::retrievePresetFromFile (const juce::File& presetFile, PresetDirectory* presetDirectory)
{
    const juce::ScopedLock lock (listLock);
    // The name is the upper-cased file name without its extension, and the preset is tagged with
    // its directory's name.
    presets.push_back (new Preset (presetFile, UnicodeString::upperCase (presetFile.getFileNameWithoutExtension()),
                                   presetDirectory, {presetDirectory->name}, {}));
}

void PresetManager::createUserPresetFromFile (const juce::File& presetFile, const juce::String& presetName)
{
    // The categories are read before the lock is taken, so file reading never holds up the scan.
    const auto document = PresetParser::parseFile (presetFile);
    auto categories = parser->categoriesFromPreset (document.get());
    const juce::ScopedLock lock (listLock);
    presets.push_back (Preset::MakeUserPreset (presetFile, presetName, userDirectory, categories));
}

juce::Image PresetManager::drawUserImage()
{
    // Decoded once per process: every instance (and the browser's user icon) only draws it.
    return juce::ImageCache::getFromMemory (BinaryData::USER_png, BinaryData::USER_pngSize);
}

bool PresetManager::isValidPresetName (const juce::String& presetName)
{
    constexpr int maxLength = 64;
    // Room for the extension within the 255 bytes most file systems allow for a name.
    constexpr std::size_t maxBytes = 240;
    const auto trimmed = UnicodeString::trimmed (presetName);
    // Length counts characters and the byte limit counts UTF-8 bytes: 64 three-byte characters
    // make 192 bytes and pass. The trimmed checks refuse names made only of spaces and any casing
    // of Default with spaces around it.
    if (trimmed.isEmpty() || presetName.length() > maxLength || presetName.getNumBytesAsUTF8() > maxBytes ||
        presetName.startsWithChar ('.') || UnicodeString::equalIgnoringCase (trimmed, "Default"))
        return false;
    // Windows drops trailing dots and spaces, so the file would not carry the name typed.
    if (presetName.endsWithChar ('.') || presetName.endsWithChar (' '))
        return false;

    for (const auto c : presetName)
    {
        // Path separators, the characters Windows refuses in names (presets travel between systems), control
        // characters, bidirectional controls that make a name read differently on screen, and no characters at all.
        if (juce::CharPointer_ASCII ("/\\<>:\"|?*").indexOf (c) >= 0 || Utf8Text::isHiddenControl (c) ||
            (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff)
            return false;
    }

    // The device names Windows reserves, alone or before an extension.
    const auto stem =
        UnicodeString::upperCase (UnicodeString::trimmedEnd (presetName.upToFirstOccurrenceOf (".", false, false)));
    // Example: "nul.txt" and "Com1" are refused, while "COM10" and "CONSOLE" pass.
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == device)
            return false;
    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
    {
        const auto last = stem.getLastCharacter();
        // After COM or LPT, digits and the superscript digits one, two and three are refused.
        if ((last >= '0' && last <= '9') || last == 0xb9 || last == 0xb2 || last == 0xb3)
            return false;
    }
    return true;
}

void PresetManager::startCategoryScan (std::vector<Preset*> snapshot)
{
    // Each scan's future is kept in backgroundTasks, and several scans may run at once, since each
    // refresh that finds new files starts another.
    backgroundTasks.push_back (
        std::async (std::launch::async,
                    [this, snapshot = std::move (snapshot)]
                    {
                        const auto isListed = [this] (Preset* preset)
                        { return std::find (presets.begin(), presets.end(), preset) != presets.end(); };

                        for (auto* preset : snapshot)
                        {
                            if (! keepCheckingCategories)
                                return;
                            std::string path;
                            bool hasFile = false;
                            {
                                // The preset may have been deleted since the scan started: touch only listed ones.
                                const juce::ScopedLock lock (listLock);
                                // Archive presets keep the categories read when they were listed,
                                // and a listed preset without a path gets empty categories.
                                if (isListed (preset) && preset->presetType != Preset::archiveType)
                                {
                                    path = preset->nativePath;
                                    hasFile = true;
                                }
                            }
                            if (hasFile)
                            {
                                // Read without the lock: a slow or huge file must not hold up the message thread.
                                std::vector<juce::String> categories;
                                if (! path.empty())
                                {
                                    const auto document = PresetParser::parseFileAt (path);
                                    categories = parser->categoriesFromPreset (document.get());
                                }
                                const juce::ScopedLock lock (listLock);
                                // The preset is checked for a listing and its path again, because
                                // a refresh during the read may have replaced the user presets,
                                // and a new one can sit at the same address.
                                if (isListed (preset) && preset->nativePath == path)
                                    preset->categories = std::move (categories);
                            }
                            // The pause of 4 milliseconds between presets spreads the reads out,
                            // so the scan never holds the disk or the lock for long stretches.
                            juce::Thread::sleep (4);
                        }
                        std::cout << "finished checking categories" << std::endl;
                    }));
}
