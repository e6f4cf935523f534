#include "PresetManager.h"

#include "BinaryData.h"
#include "ResourcesManager.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <iostream>

namespace
{
const juce::String allName ("ALL");

bool isMessageThread()
{
    // Without a message manager (a tool, a test) the calling thread is the only one that runs the library.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->isThisTheMessageThread();
}

bool contains (const std::vector<juce::String>& list, const juce::String& item)
{
    return std::find (list.begin(), list.end(), item) != list.end();
}

/** Replaces target by text, written completely to a temporary file in the same folder first. */
bool writeReplacing (const juce::File& target, const juce::String& text)
{
    // The temporary name does not end in the preset extension, so an interrupted save lists nothing.
    const auto temporary = target.getParentDirectory().getNonexistentChildFile (".saving", ".tmp", false);
    bool written = false;
    {
        juce::FileOutputStream stream (temporary);
        if (stream.openedOk())
        {
            written = stream.writeText (text, false, false, nullptr);
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }
    }
    // The stream does not report a write cut short (a full disk, a file size limit), so the size is checked.
    written = written && temporary.getSize() == static_cast<juce::int64> (text.getNumBytesAsUTF8());
    if (written && temporary.replaceFileIn (target))
        return true;
    temporary.deleteFile();
    return false;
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
    directories.push_back (new PresetDirectory (PackInfo::allPresets, {}));
    directories.push_back (new PresetDirectory (PackInfo::favourites, {}));
    userDirectory = new PresetDirectory (PackInfo::userPresets, {});
    directories.push_back (userDirectory);
}

PresetManager::~PresetManager()
{
    keepCheckingCategories = false;
    backgroundTasks.clear();

    const juce::ScopedLock lock (listLock);
    // Presets first: each one leaves its directory's list as it goes.
    for (auto* preset : presets)
        delete preset;
    presets.clear();
    for (auto* directory : directories)
        delete directory;
    directories.clear();
    delete parser;
    factoryArchive.reset();
    archiveStream.reset();
}

void PresetManager::init (PresetManagerDelegate* presetDelegate, DSPKernel* kernel, const juce::ValueTree& state)
{
    delegate = presetDelegate;
    defaultState = state.createCopy();
    initKernel (kernel);

    {
        const juce::ScopedLock lock (listLock);
        if (factorySource == folderSource)
            retrieveFactoryPresetsFromResourcesDir();
        else if (factorySource == archiveSource && factoryData.data != nullptr && factoryData.size > 0)
        {
            archiveStream = std::make_unique<juce::MemoryInputStream> (factoryData.data,
                                                                       static_cast<size_t> (factoryData.size), false);
            factoryArchive = std::make_unique<juce::ZipFile> (*archiveStream);
            retrieveFactoryPresetsFromBinData();
        }
        sortPresetsAfterRetrieving();
    }
    retrieveUserPresets();
    retrieveExtraFactoryResources();
    retrieveExtraUserResources();

    userDirectory->packInfo.packName = "User Presets";
    userDirectory->packInfo.packDescription = "Your own amazing presets!";
    userDirectory->image = drawUserImage();

    if (! initialPresetName.empty())
        setPreset (juce::String (initialPresetName), true);

    startCategoryScan();
}

bool PresetManager::setPreset (const juce::String& presetName, bool load)
{
    const auto wanted = presetName.toUpperCase();
    Preset* found = nullptr;
    {
        const juce::ScopedLock lock (listLock);
        for (auto* preset : presets)
            if (preset->name == wanted)
            {
                found = preset;
                break;
            }
    }
    if (found == nullptr)
        return false;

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
    requestedPreset = preset;
    if (preset == currentPreset || delegate == nullptr)
        return false;

    std::unique_ptr<juce::XmlElement> document;
    switch (preset->presetType)
    {
    case Preset::userType:
    case Preset::folderFileType:
        document = PresetParser::parseFile (preset->file);
        break;
    case Preset::archiveType:
        if (factoryArchive != nullptr && preset->archiveIndex >= 0 &&
            preset->archiveIndex < factoryArchive->getNumEntries())
            if (std::unique_ptr<juce::InputStream> stream{factoryArchive->createStreamForEntry (preset->archiveIndex)})
                document = PresetParser::parseStream (*stream);
        break;
    default:
        break;
    }

    PresetParser::PresetData data;
    if (preset->isDefault())
        data.state = defaultState.createCopy();
    else
        data = parser->valueTreeFromPreset (defaultState, document.get(), *delegate->getParameters());

    delegate->replaceTreeState (data.state);
    presetModified = false;
    presetNameChanged = true;
    onPresetLoading (requestedPreset, data);
    currentPreset = requestedPreset;
    return true;
}

void PresetManager::sortPresets()
{
    if (! needsSorting.load() || ! isMessageThread())
        return;
    {
        const juce::ScopedLock lock (listLock);
        std::stable_sort (presets.begin(), presets.end(), Preset::comparePresets);
    }
    if (delegate != nullptr)
        delegate->retrieveFavoritePresets();
    presetListChanged = true;
    needsSorting = false;
}

void PresetManager::parameterHasChanged()
{
    presetModified = true;
    presetNameChanged = true;
}

std::vector<Preset*> PresetManager::filterPresets()
{
    const juce::ScopedLock lock (listLock);
    const auto directoryName = selectedDirectory != nullptr ? selectedDirectory->name : allName;
    const auto search = searchText.toLowerCase();

    std::vector<Preset*> result;
    for (auto* preset : presets)
    {
        if (! contains (preset->tags, directoryName))
            continue;
        const bool inCategory =
            selectedCategories.empty() ||
            std::any_of (selectedCategories.begin(), selectedCategories.end(),
                         [preset] (const juce::String& category) { return contains (preset->categories, category); });
        if (inCategory && (search.isEmpty() || preset->name.toLowerCase().contains (search)))
            result.push_back (preset);
    }
    return result;
}

bool PresetManager::savePresetAs (const juce::String& presetName, const std::vector<juce::String>& categories)
{
    if (delegate == nullptr)
        return false;
    const auto target = createPresetFile (presetName);
    if (target == juce::File())
        return false;

    const auto plist =
        parser->presetFromValueTree (delegate->getCurrentTreeState(), *delegate->getParameters(), categories);
    if (! writeReplacing (target, PresetParser::toFileText (*plist)))
        return false;

    removeFileFromLegacyLocationIfNeeded (presetName);
    retrieveUserPresets();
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
    for (const auto& existing : folder.findChildFiles (juce::File::findFiles, false, wildcard()))
        if (existing.getFileNameWithoutExtension().equalsIgnoreCase (presetName))
            return existing;
    return folder.getChildFile (presetName + "." + juce::String (fileExtension));
}

void PresetManager::removeFileFromLegacyLocationIfNeeded (const juce::String& presetName)
{
    const auto folder = ResourcesManager::getUserDirectory ({});
    if (! folder.isDirectory())
        return;
    for (const auto& legacy : folder.findChildFiles (juce::File::findFiles, false, wildcard()))
        if (legacy.getFileNameWithoutExtension().equalsIgnoreCase (presetName))
            legacy.deleteFile();
}

bool PresetManager::deletePreset (Preset* preset)
{
    juce::File presetFile;
    juce::String presetName;
    {
        const juce::ScopedLock lock (listLock);
        if (preset == nullptr || std::find (presets.begin(), presets.end(), preset) == presets.end() ||
            ! preset->isUser())
            return false;
        presetFile = preset->file;
        presetName = preset->name;
    }
    if (! presetFile.existsAsFile() || ! presetFile.deleteFile())
        return false;

    removeFileFromLegacyLocationIfNeeded (presetName);
    retrieveUserPresets();
    currentPreset = nullptr;
    requestedPreset = nullptr;
    saveFavoritePresets();
    return true;
}

void PresetManager::saveFavoritePresets()
{
    juce::String favourites;
    {
        const juce::ScopedLock lock (listLock);
        for (const auto* preset : presets)
            if (preset->isFavourite)
                favourites << (preset->directory != nullptr ? preset->directory->name : juce::String()) << "/"
                           << preset->name << "\n";
    }
    if (delegate != nullptr)
        delegate->saveFavoritePresets (favourites);
}

void PresetManager::retrieveFavoritePresets (const juce::String& favourites)
{
    std::vector<FavoritePresetData> lines;
    juce::StringArray texts;
    texts.addTokens (favourites, "\n", "\"");
    for (const auto& text : texts)
    {
        juce::StringArray parts;
        parts.addTokens (text, "/", "\"");
        if (parts.size() == 2)
            lines.push_back ({parts[0], parts[1]});
    }

    const juce::ScopedLock lock (listLock);
    for (auto* preset : presets)
    {
        preset->setIsFavorite (false);
        const auto directoryName = preset->directory != nullptr ? preset->directory->name : juce::String();
        for (const auto& line : lines)
            if (line.presetName == preset->name && line.directoryName == directoryName)
            {
                preset->setIsFavorite (true);
                break;
            }
    }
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
    {
        const juce::ScopedLock lock (listLock);
        for (auto it = presets.begin(); it != presets.end();)
        {
            auto* preset = *it;
            if (! preset->isUser())
            {
                ++it;
                continue;
            }
            if (currentPreset == preset)
                currentPreset = nullptr;
            if (requestedPreset == preset)
                requestedPreset = nullptr;
            delete preset;
            it = presets.erase (it);
        }
    }

    const auto folder = ResourcesManager::getUserDirectory ("Presets");
    if (! folder.isDirectory())
        return;

    const auto sortedFiles = [this] (const juce::File& directory)
    {
        auto files = directory.findChildFiles (juce::File::findFiles, false, wildcard());
        files.sort();
        return files;
    };

    juce::StringArray listed;
    for (const auto& presetFile : sortedFiles (folder))
    {
        const auto presetName = presetFile.getFileNameWithoutExtension().toUpperCase();
        listed.add (presetName);
        createUserPresetFromFile (presetFile, presetName);
    }
    for (const auto& presetFile : sortedFiles (ResourcesManager::getUserDirectory ({})))
    {
        const auto presetName = presetFile.getFileNameWithoutExtension().toUpperCase();
        if (! listed.contains (presetName))
            createUserPresetFromFile (presetFile, presetName);
    }

    {
        const juce::ScopedLock lock (listLock);
        std::stable_sort (presets.begin(), presets.end(), Preset::comparePresets);
    }
    if (delegate != nullptr)
        delegate->retrieveFavoritePresets();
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
        if (entryName == "Presets/")
            continue;

        if (entryName.endsWithChar ('/'))
        {
            const auto directoryName =
                entryName.dropLastCharacters (1).toUpperCase().fromFirstOccurrenceOf ("/", false, false);
            current = new PresetDirectory (PackInfo::folder, directoryName);
            const juce::ScopedLock lock (listLock);
            directories.push_back (current);
        }
        else if (current == nullptr)
            continue;
        else if (entryName.endsWith (extensionSuffix))
        {
            const auto presetName = entryName.dropLastCharacters (extensionSuffix.length())
                                        .fromFirstOccurrenceOf ("/", false, false)
                                        .fromFirstOccurrenceOf ("/", false, false)
                                        .toUpperCase();
            retrievePresetFromZipEntry (i, current, presetName, *factoryArchive);
        }
        else if (entryName.contains ("packInfo.plist"))
        {
            if (std::unique_ptr<juce::InputStream> stream{factoryArchive->createStreamForEntry (i)})
            {
                const auto document = PresetParser::parseStream (*stream);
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

    for (const auto& folder : root.findChildFiles (juce::File::findDirectories, false))
    {
        auto* directory = new PresetDirectory (folder);
        {
            const juce::ScopedLock lock (listLock);
            directories.push_back (directory);
        }
        for (const auto& presetFile : folder.findChildFiles (juce::File::findFiles, false, wildcard()))
            retrievePresetFromFile (presetFile, directory);

        const auto packInfoFile = folder.getChildFile ("packInfo.plist");
        if (packInfoFile.existsAsFile())
        {
            const auto document = PresetParser::parseFile (packInfoFile);
            directory->packInfo = parser->packInfoFromPlist (document.get());
        }
        const auto packImageFile = folder.getChildFile ("packImage.png");
        if (packImageFile.existsAsFile())
            directory->image = juce::ImageFileFormat::loadFrom (packImageFile);
    }
}

void PresetManager::sortPresetsAfterRetrieving()
{
    const juce::ScopedLock lock (listLock);
    std::stable_sort (directories.begin(), directories.end(), PresetDirectory::compareDirectories);
    std::stable_sort (presets.begin(), presets.end(), Preset::comparePresets);
    presets.insert (presets.begin(), new Preset (defaultState, directories.front()));
}

void PresetManager::retrievePresetFromZipEntry (int index, PresetDirectory* presetDirectory,
                                                const juce::String& presetName, juce::ZipFile& archive)
{
    std::vector<juce::String> categories;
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
    presets.push_back (new Preset (presetFile, presetFile.getFileNameWithoutExtension().toUpperCase(), presetDirectory,
                                   {presetDirectory->name}, {}));
}

void PresetManager::createUserPresetFromFile (const juce::File& presetFile, const juce::String& presetName)
{
    const auto document = PresetParser::parseFile (presetFile);
    auto categories = parser->categoriesFromPreset (document.get());
    const juce::ScopedLock lock (listLock);
    presets.push_back (Preset::MakeUserPreset (presetFile, presetName, userDirectory, categories));
}

juce::Image PresetManager::drawUserImage()
{
    return juce::ImageFileFormat::loadFrom (BinaryData::USER_png, static_cast<size_t> (BinaryData::USER_pngSize));
}

bool PresetManager::isValidPresetName (const juce::String& presetName)
{
    constexpr int maxLength = 64;
    if (presetName.trim().isEmpty() || presetName.length() > maxLength || presetName.startsWithChar ('.') ||
        presetName.trim().equalsIgnoreCase ("Default"))
        return false;
    for (const auto c : presetName)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

void PresetManager::startCategoryScan()
{
    std::vector<Preset*> snapshot;
    {
        const juce::ScopedLock lock (listLock);
        snapshot = presets;
    }
    backgroundTasks.push_back (std::async (std::launch::async,
                                           [this, snapshot]
                                           {
                                               for (auto* preset : snapshot)
                                               {
                                                   if (! keepCheckingCategories)
                                                       return;
                                                   {
                                                       // The preset may have been deleted since the scan started: touch
                                                       // only listed ones.
                                                       const juce::ScopedLock lock (listLock);
                                                       if (std::find (presets.begin(), presets.end(), preset) !=
                                                           presets.end())
                                                           preset->checkCategories (*parser);
                                                   }
                                                   juce::Thread::sleep (4);
                                               }
                                               std::cout << "finished checking categories" << std::endl;
                                           }));
}

juce::String PresetManager::wildcard() const
{
    return "*." + juce::String (fileExtension);
}
