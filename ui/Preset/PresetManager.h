#pragma once

#include "Preset.h"
#include "PresetDirectory.h"
#include "PresetManagerDelegate.h"
#include "PresetParser.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

class DSPKernel;

/** The preset library of one processor: the factory presets (from an archive in memory or from the system
    presets folder), the user presets in the user's preset folder (and, for presets saved by older versions,
    the product folder above it), a DEFAULT preset made from the state of all defaults, the directories ALL,
    USER, FAVOURITES and the factory folders, filtering for the browser, loading, saving and deleting user
    presets, and favourites. It reaches the processor only through its PresetManagerDelegate.

    Threads: everything runs on the message thread except parameterHasChanged and sortPresets, which the audio
    thread may call: the first only raises flags, the second returns at once off the message thread. A
    background task reads every preset's categories after init. The lists (`presets`, `directories`, each
    preset's `categories`) are guarded by `listLock`; the audio thread never takes it.
*/
class PresetManager
{
public:
    struct PresetsBinData
    {
        /** Not copied and not owned: must outlive the manager. */
        const void* data = nullptr;
        int size = 0;
    };

    /** One favourites line: directory name "/" preset name. */
    struct FavoritePresetData
    {
        juce::String directoryName;
        juce::String presetName;
    };

    enum FactorySource : int
    {
        noFactorySource = 0,
        archiveSource = 3,
        folderSource = 4
    };

    /** Factory presets from the ZIP archive in data; takes ownership of presetParser. */
    PresetManager (const std::string& extension, PresetsBinData data, const std::string& initialPreset,
                   PresetParser* presetParser);
    /** Factory presets from the system presets folder; takes ownership of presetParser. */
    PresetManager (const std::string& extension, const std::string& initialPreset, PresetParser* presetParser);
    /** No factory presets, no extension, no initial preset. */
    PresetManager();
    /** Stops and waits for the category scan, then deletes presets, directories and parser. */
    virtual ~PresetManager();

    PresetManager (const PresetManager&) = delete;
    PresetManager& operator= (const PresetManager&) = delete;

    /** Reads the factory and user presets, puts DEFAULT first, loads the initial preset and starts the category
        scan. Once, on the message thread; file I/O. */
    void init (PresetManagerDelegate* presetDelegate, DSPKernel* kernel, const juce::ValueTree& state);

    /** Finds the first preset whose name equals name in upper case; loads it (load true) or only makes it current
        and requested. Returns whether a preset was found. */
    bool setPreset (const juce::String& presetName, bool load);
    /** Loads preset into the processor unless it is already current. Returns whether it was loaded. File I/O. */
    virtual bool setPreset (Preset* preset);

    /** Performs the pending re-sort: sorts the list, re-reads the favourites through the delegate (file I/O) and
        raises presetListChanged. It runs only on the message thread; called on any other thread (the audio
        thread at the start of a block) it returns at once and the re-sort stays pending. The processor calls it
        from prepareToPlay so that the re-sort is done before the first block. */
    void sortPresets();
    /** Any thread: marks the current preset as modified. */
    void parameterHasChanged();

    /** The presets of the selected directory that have one of the selected categories and whose name contains
        the search text (ignoring case), in list order. Allocates. */
    std::vector<Preset*> filterPresets();

    /** Writes the current state as the user preset name, then lists the user presets again. false, with nothing
        changed, for a refused name (see isValidPresetName) or when the file cannot be written. The file is
        written completely before it replaces an older one; the copy in the older location is deleted only
        after that. File I/O. */
    bool savePresetAs (const juce::String& presetName, const std::vector<juce::String>& categories);
    /** The file that saving under name writes (the existing file of that name ignoring case, else a new one in
        the user preset folder); empty for a refused name or when the folder cannot be made. Creates nothing but
        the folder. */
    juce::File createPresetFile (const juce::String& presetName);
    /** Deletes the files of that name (ignoring case) in the product folder, where older versions saved. */
    void removeFileFromLegacyLocationIfNeeded (const juce::String& presetName);
    /** Deletes a user preset's own file and its copy in the older location, lists the user presets again (which
        deletes preset) and clears the current preset. false when preset is no listed user preset or its file
        is gone. File I/O. */
    bool deletePreset (Preset* preset);

    /** Hands the favourites text (a line per favourite, in list order) to the delegate to store, followed by the
        lines last read that name no listed preset: a preset whose file is missing for a while keeps its star. */
    void saveFavoritePresets();
    /** Marks exactly the presets named by the text's lines as favourites, and keeps the lines that name no listed
        preset for the next save. */
    void retrieveFavoritePresets (const juce::String& favourites);

    /** The lines of a favourites text, in order, without repeats. Only a line break ends a line and only a "/"
        parts it: names hold any other character (a quote for inches, say), and a line of other than two parts is
        left out. */
    static std::vector<FavoritePresetData> favouritesFromText (const juce::String& favourites);
    /** The favourites text of lines. */
    static juce::String favouritesToText (const std::vector<FavoritePresetData>& lines);

    void getExtraStateInformation (juce::ValueTree& state);
    void setExtraStateInformation (const juce::XmlElement& state);

    /** Replaces the user presets by those on disk, sorts and re-reads the favourites. Only regular files are
        listed, and none is opened: categories already read are kept, and those of new files are read by a
        background scan. File I/O. */
    void retrieveUserPresets();
    void retrieveFactoryPresetsFromBinData();
    void retrieveFactoryPresetsFromResourcesDir();
    /** Sorts directories and presets, then puts a new DEFAULT preset first. */
    void sortPresetsAfterRetrieving();
    void retrievePresetFromZipEntry (int index, PresetDirectory* presetDirectory, const juce::String& presetName,
                                     juce::ZipFile& archive);
    void retrievePresetFromFile (const juce::File& presetFile, PresetDirectory* presetDirectory);
    void createUserPresetFromFile (const juce::File& presetFile, const juce::String& presetName);
    /** The USER directory's picture: the embedded user icon, decoded once and shared by every instance. */
    juce::Image drawUserImage();

    /** Whether a typed name may become a preset file: not blank, at most 64 characters (and 240 bytes), not
        "Default" in any case (the DEFAULT preset's name), no leading dot, and portable to every system presets
        are shared with: none of the characters Windows refuses (path separators, < > : " | ? *), no control
        character (C0, DEL, C1), no bidirectional control, no trailing dot or space, and none of the device names
        Windows reserves (CON, PRN, AUX, NUL, COM0-9, LPT0-9, alone or before an extension). */
    static bool isValidPresetName (const juce::String& presetName);

    /** Hooks, empty here. */
    virtual void initKernel (DSPKernel*) {}
    virtual void onPresetLoading (Preset*, const PresetParser::PresetData&) {}
    virtual void retrieveExtraFactoryResources() {}
    virtual void retrieveExtraUserResources() {}

    /** Polled flags; see the class comment for who writes them. */
    std::atomic<bool> presetModified{false};
    std::atomic<bool> presetNameChanged{true};
    std::atomic<bool> presetListChanged{false};
    std::atomic<bool> needsSorting{true};

    juce::String savedPresetName;
    /** Owned through directories. */
    PresetDirectory* userDirectory = nullptr;
    std::vector<PresetDirectory*> directories;
    std::vector<Preset*> presets;
    std::vector<juce::String> selectedCategories;
    juce::String searchText;
    Preset* currentPreset = nullptr;
    Preset* requestedPreset = nullptr;
    /** Null means ALL. */
    PresetDirectory* selectedDirectory = nullptr;
    PresetParser* parser = nullptr;
    std::atomic<bool> keepCheckingCategories{true};
    int factorySource = noFactorySource;
    PresetManagerDelegate* delegate = nullptr;
    juce::ValueTree defaultState;
    std::string fileExtension;
    std::string initialPresetName;
    PresetsBinData factoryData;
    std::unique_ptr<juce::MemoryInputStream> archiveStream;
    std::unique_ptr<juce::ZipFile> factoryArchive;
    std::vector<std::future<void>> backgroundTasks;

    /** Guards presets, directories and each preset's categories. Re-entrant. */
    juce::CriticalSection listLock;

private:
    PresetManager (int source, const std::string& extension, PresetsBinData data, const std::string& initialPreset,
                   PresetParser* presetParser);
    /** Reads the categories of the given presets on a thread of their own, one preset at a time. */
    void startCategoryScan (std::vector<Preset*> snapshot);
    /** retrieveUserPresets; the preset at savedPath (when not empty) gets savedCategories without being read. */
    void refreshUserPresets (const std::string& savedPath, const std::vector<juce::String>& savedCategories);

    bool categoryScanStarted = false;
    /** Favourites lines last read that named no listed preset, written back by saveFavoritePresets. Guarded by
        listLock. */
    std::vector<FavoritePresetData> unlistedFavourites;
};
