// Every kind of hostile input the plug-in meets, through the entry points a host, a user or the network reach:
// the host's setStateInformation, the preset library in a temporary home, the settings file, the online fetch
// against a local server, and typed preset names.

#include "LocalHttpServer.h"
#include "PresetTestSupport.h"
#include "ProcessorTestSupport.h"
#include "ScopedEnvironment.h"
#include "WaitFor.h"

#include "Input/FileIO.h"
#include "Input/UnicodeString.h"
#include "Processors/OnlineFetch.h"
#include "product/Processor/VeltraneProcessor.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <chrono>
#include <csignal>
#include <future>
#include <iostream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
/** Runs work and fails the whole test run, rather than hanging it, when work does not finish before the watchdog
    runs out: what these tests guard against is code that blocks forever, which no machine, however slow, mistakes
    for work that takes long. */
template <typename Work> void finishesWithin (const char* what, Work&& work)
{
    // std::launch::async gives the work its own thread, so wait_for can time out. The process is
    // aborted instead of returning, because this future's destructor would otherwise wait for the
    // stuck thread.
    auto done = std::async (std::launch::async, std::forward<Work> (work));
    if (done.wait_for (std::chrono::milliseconds (WaitFor::watchdogMs)) != std::future_status::ready)
    {
        std::fprintf (stderr, "%s did not finish within %d ms\n", what, WaitFor::watchdogMs);
        std::abort();
    }
    // get rethrows any exception the work threw.
    done.get();
}

// Builds a host state block: four magic bytes, a 4-byte length with its least significant byte
// first (300 gives 2c 01 00 00), the text and a null. The default length is text.size() without
// that null, and declaredLength lets a case claim any other length.
std::string bytesState (std::string_view text, std::optional<std::uint32_t> declaredLength = std::nullopt)
{
    std::string block ("VC2!", 4);
    auto length = declaredLength.value_or (static_cast<std::uint32_t> (text.size()));
    for (int i = 0; i < 4; ++i, length >>= 8)
        block += static_cast<char> (length & 0xff);
    block.append (text);
    block += '\0';
    return block;
}

std::string repeated (std::string_view piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text.append (piece);
    return text;
}

// Each entity refers eight times to the one before, so d expands to 10 × 8 × 8 × 8 = 5120
// characters.
const std::string laughs = "<!DOCTYPE Parameters [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>";

/** A preset file of the small test list with Amount set. */
std::string presetWithAmount (std::string_view amount)
{
    // A plist dictionary with a single Amount key, written as a real.
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Amount</key><real>" +
            std::string (amount) + "</real></dict></plist>\n");
}

void writeBytes (const std::string& path, std::string_view bytes)
{
    FILE* out = std::fopen (path.c_str(), "wb");
    // A fatal assertion in this void helper returns from the helper only; the caller goes on.
    ASSERT_NE (out, nullptr) << path;
    std::fwrite (bytes.data(), 1, bytes.size(), out);
    std::fclose (out);
}

void makeOld (const std::string& path)
{
    struct timeval times[2] = {};
    // Both access and modification times are set one hour (3600 s) back. lutimes changes a symlink
    // itself and not its target, and its result is not checked.
    times[0].tv_sec = times[1].tv_sec = std::time (nullptr) - 3600;
    ::lutimes (path.c_str(), times);
}

std::vector<juce::String> favouriteNames (PresetManager& manager)
{
    std::vector<juce::String> names;
    // The list is read under listLock, and names come back in list order.
    const juce::ScopedLock lock (manager.listLock);
    for (const auto* preset : manager.presets)
        if (preset->isFavourite)
            names.push_back (preset->name);
    return names;
}

/** A size-limited tmpfs mounted on folder while the object lives, when this process may mount one. */
class SmallDisk
{
public:
    explicit SmallDisk (const std::string& folder) : path (folder)
    {
        // Mounting needs privilege. mounted records whether it worked, so a test can take another
        // path when it did not.
        mounted = ::mount ("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2 (path.c_str(), MNT_DETACH);
    }
    SmallDisk (const SmallDisk&) = delete;
    SmallDisk& operator= (const SmallDisk&) = delete;

    const std::string path;
    bool mounted = false;
};

/** Limits the size of every file this process writes while the object lives; a write beyond the limit then fails
    with EFBIG instead of raising SIGXFSZ. */
class FileSizeLimit
{
public:
    explicit FileSizeLimit (std::size_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG instead of killing
        // the test process.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        // Only the soft limit is lowered and the hard one is kept, so the destructor can raise it
        // back.
        limit.rlim_cur = static_cast<rlim_t> (bytes);
        // active is false when the limit could not be set; the caller asserts on it.
        active = ::setrlimit (RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }
    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

    bool active = false;

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

// The processor fixture under its own name, for the broken-state test.
class HostileState : public ProcessorTest
{
};

// Members are built in declaration order: the temporary home and the JUCE initialiser exist before
// the processor is constructed and are destroyed after it.
class HostilePresetFolder : public ::testing::Test
{
protected:
    PresetTestSupport::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    PresetTestSupport::TestProcessor processor;
};
} // namespace

TEST_F (HostileState, EveryKindOfBrokenStateIsRefusedAndLeavesTheInstanceAsItWas)
{
    VeltraneProcessor processor;
    // A preset is selected first, so the test can check that a refused state leaves the current
    // preset pointer unchanged as well as the values.
    ASSERT_TRUE (processor.presetManager->setPreset ("Shaky", true));
    const auto before = normalisedValues (processor);
    const auto* presetBefore = processor.presetManager->currentPreset;
    juce::MemoryBlock good;
    processor.getStateInformation (good);
    // Drops the 8-byte header (magic and length) and the trailing null, leaving the saved XML
    // text.
    const std::string goodText (static_cast<const char*> (good.getData()) + 8, good.getSize() - 9);

    const auto withParams = [&goodText] (std::string_view insertAfterRoot)
    {
        auto text = goodText;
        // Inserts right after the '>' of the Parameters start tag, so the injected text sits
        // inside the root, before the real PARAM children.
        text.insert (text.find ('>', text.find ("<Parameters")) + 1, insertAfterRoot);
        return bytesState (text);
    };

    struct Case
    {
        const char* label;
        std::string state;
    };
    const std::vector<Case> cases = {
        {"nested 100000 deep", withParams (repeated ("<a>", 100000))},
        {"deep nesting behind a quote the byte count followed", withParams ("<q x='\"'>" + repeated ("<a>", 50000))},
        {"deep nesting behind a quoted run in text", withParams ("\"<!--" + repeated ("<a>", 50000))},
        {"document type with an expanding entity",
         bytesState (laughs + goodText.substr (goodText.find ("<Parameters")))},
        {"self-referencing entity",
         bytesState ("<!DOCTYPE Parameters [<!ENTITY e \"&e;\">]>" + goodText.substr (goodText.find ("<Parameters")))},
        {"document type behind bytes that decode to '!'", bytesState ("<\xc0\xa1"
                                                                      "DOCTYPE Parameters [<!ENTITY e \"&e;\">]>" +
                                                                      goodText.substr (goodText.find ("<Parameters")))},
        {"unknown entity after an earlier error", withParams ("<a>&nope;</a><b x=\"1\" x=\"2\"/>")},
        {"processing instruction inside an element", withParams ("<a><?pi never ends")},
        {"text not valid UTF-8, truncated at the end", withParams ("<a>\xe2\x82")},
        {"overlong form of a slash", withParams ("<a>\xc0\xaf</a>")},
        {"a single invalid byte", bytesState ("\xff")},
        {"length beyond the block", bytesState (goodText.substr (0, 40), 1u << 30)},
        {"over a megabyte", withParams (std::string (1 << 20, ' '))},
        {"other root", bytesState ("<Other/>")},
    };
    for (const auto& c : cases)
    {
        // Runs under the watchdog, so a parser that never returns aborts the run instead of
        // stalling it.
        finishesWithin (c.label,
                        [&] { processor.setStateInformation (c.state.data(), static_cast<int> (c.state.size())); });
        // A refused state must not touch any value or switch the preset.
        EXPECT_EQ (normalisedValues (processor), before) << c.label;
        EXPECT_EQ (processor.presetManager->currentPreset, presetBefore) << c.label;
    }

    // The state this version saves still restores, and so does one naming a preset with a control character,
    // which the framework's writer stored as a reference XML does not allow.
    ASSERT_TRUE (processor.presetManager->setPreset ("Wobby", true));
    processor.setStateInformation (good.getData(), static_cast<int> (good.getSize()));
    EXPECT_EQ (normalisedValues (processor), before);
    EXPECT_EQ (processor.presetManager->currentPreset, presetBefore);

    auto controlName = goodText;
    // Swaps the saved name for one holding a character reference. The restore must accept it and
    // bring the values back, with the stored name shown at 411.
    controlName.replace (controlName.find ("SHAKY"), 5, "SH&#7;KY");
    ASSERT_TRUE (processor.presetManager->setPreset ("Wobby", true));
    const auto state = bytesState (controlName);
    processor.setStateInformation (state.data(), static_cast<int> (state.size()));
    EXPECT_EQ (normalisedValues (processor), before);
    EXPECT_EQ (processor.presetManager->savedPresetName, juce::String::fromUTF8 ("SH\xef\xbf\xbdKY"));
}

TEST_F (HostilePresetFolder, UserPresetsOfEveryKindListLoadAsDefaultsAndNeverBlock)
{
    const auto folder = home.presetFolder();
    ASSERT_TRUE (folder.createDirectory());
    // Builds paths as std::string, so the byte names used below are passed as written, not through
    // a juce::String.
    const auto path = [&folder] (std::string_view name)
    { return FileIO::childPath (folder.getFullPathName().toStdString(), name); };

    struct Case
    {
        const char* label;
        std::string fileName;
        std::string content;
    };
    // Each file must be listed under its upper-cased base name, load without blocking and leave
    // every parameter at its default.
    const std::vector<Case> files = {
        {"document type", "Laughs.vlprs", laughs + "<plist><dict><key>Amount</key><real>&d;</real></dict></plist>"},
        {"deep nesting", "Deep.vlprs", "<plist><dict>" + repeated ("<a>", 100000) + "</dict></plist>"},
        {"nesting behind a quote", "Quote.vlprs", "<plist><dict><q x='\"'>" + repeated ("<a>", 50000)},
        {"invalid UTF-8", "Broken Text.vlprs", presetWithAmount ("5\xe2\x82")},
        {"processing instruction", "Pi.vlprs", "<plist><dict><a><?pi never ends"},
        {"empty", "Empty.vlprs", ""},
        {"huge", "Huge.vlprs", presetWithAmount ("5") + std::string (PresetParser::maxFileBytes, ' ')},
    };
    for (const auto& f : files)
        writeBytes (path (f.fileName), f.content);

    // Files that are no regular files, named like presets.
    ASSERT_EQ (::mkfifo (path ("Fifo.vlprs").c_str(), 0644), 0);
    // Reading through this link yields zeros without end.
    ASSERT_EQ (::symlink ("/dev/zero", path ("Zero.vlprs").c_str()), 0);
    // A link to itself: following it never reaches a file.
    ASSERT_EQ (::symlink ("Loop.vlprs", path ("Loop.vlprs").c_str()), 0);
    ASSERT_TRUE (folder.getChildFile ("Folder.vlprs").createDirectory());
    const int socketFd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto socketPath = path ("Socket.vlprs");
    ASSERT_LT (socketPath.size(), sizeof (address.sun_path));
    std::strcpy (address.sun_path, socketPath.c_str());
    // Binding creates a socket entry at the path. The length check above keeps the path within
    // sun_path.
    ASSERT_EQ (::bind (socketFd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);

    // Names that are no valid UTF-8 or hold characters that cannot be shown.
    writeBytes (path ("Caf\xe9.vlprs"), presetWithAmount ("33"));
    writeBytes (path ("Bell\x07.vlprs"), presetWithAmount ("34"));
    writeBytes (path ("\xe2\x80\xae"
                      "evil.vlprs"),
                presetWithAmount ("35"));
    writeBytes (path ("Good.vlprs"), presetWithAmount ("36"));

    std::unique_ptr<PresetManager> manager;
    finishesWithin ("creating the library", [&] { manager = PresetTestSupport::makeManager (processor); });

    // None of the entries that are no regular files may appear in the library.
    for (const char* absent : {"FIFO", "ZERO", "LOOP", "FOLDER", "SOCKET"})
        EXPECT_EQ (PresetTestSupport::findPreset (*manager, absent), nullptr) << absent;

    const auto defaults = PresetParser::defaultStateOf (processor.parameters);
    for (const auto& f : files)
    {
        // Strips the extension and upper-cases the rest, so "Broken Text.vlprs" is looked up as
        // "BROKEN TEXT".
        const auto name = UnicodeString::upperCase (juce::String (f.fileName).upToLastOccurrenceOf (".", false, false));
        auto* preset = PresetTestSupport::findPreset (*manager, name);
        ASSERT_NE (preset, nullptr) << f.label;
        finishesWithin (f.label, [&] { EXPECT_TRUE (manager->setPreset (preset)) << f.label; });
        EXPECT_TRUE (processor.state.isEquivalentTo (defaults)) << f.label;
    }

    // Each shown name differs from its file's bytes. The distinct Amount values 33 to 36 prove
    // each preset loads from its own file.
    const std::vector<std::pair<juce::String, float>> shown = {
        {juce::String::fromUTF8 ("CAF\xef\xbf\xbd"), 33.0f},
        {juce::String::fromUTF8 ("BELL\xef\xbf\xbd"), 34.0f},
        {juce::String::fromUTF8 ("\xef\xbf\xbd"
                                 "EVIL"),
         35.0f},
        {"GOOD", 36.0f},
    };
    for (const auto& [name, amount] : shown)
    {
        auto* preset = PresetTestSupport::findPreset (*manager, name);
        ASSERT_NE (preset, nullptr) << name;
        ASSERT_TRUE (manager->setPreset (preset)) << name;
        EXPECT_FLOAT_EQ (processor.value ("Amount"), amount) << name << " loads from its real file";
    }

    // A preset swapped for a FIFO after it was listed: loading it and reading its categories never block.
    ASSERT_EQ (::unlink (path ("Good.vlprs").c_str()), 0);
    ASSERT_EQ (::mkfifo (path ("Good.vlprs").c_str(), 0644), 0);
    // Selecting another preset first makes loading GOOD a real switch.
    ASSERT_TRUE (manager->setPreset (PresetTestSupport::findPreset (*manager, "SHAKY")));
    finishesWithin ("loading a preset swapped for a FIFO",
                    [&] { EXPECT_TRUE (manager->setPreset (PresetTestSupport::findPreset (*manager, "GOOD"))); });
    EXPECT_TRUE (processor.state.isEquivalentTo (defaults));
    // Re-listing opens every entry again, FIFO included.
    finishesWithin ("re-listing and a category scan over a FIFO", [&] { manager->retrieveUserPresets(); });

    // The preset whose name is not UTF-8 is deleted through its real file.
    EXPECT_TRUE (
        manager->deletePreset (PresetTestSupport::findPreset (*manager, juce::String::fromUTF8 ("CAF\xef\xbf\xbd"))));
    EXPECT_FALSE (FileIO::isRegularFile (path ("Caf\xe9.vlprs")));

    // Destroying the library runs under the watchdog too; the socket is closed only afterwards.
    finishesWithin ("closing the library", [&] { manager.reset(); });
    ::close (socketFd);
}

TEST_F (HostilePresetFolder, DamagedSettingsFilesKeepTheFavouritesInMemoryAndAreNeverWrittenOver)
{
    // The settings file sits under the temporary home's .config folder.
    const auto settings =
        home.home.getChildFile (".config").getChildFile ("TORVIK").getChildFile ("TORVIK Veltrane.settings");
    const auto settingsPath = settings.getFullPathName().toStdString();

    // A settings file of content followed by zeros, compressed a megabyte at a time.
    const auto compressed = [] (std::string_view content, std::size_t zeros = 0)
    {
        z_stream stream{};
        deflateInit (&stream, 9);
        std::string out = "CPRP";
        const std::string block (1 << 20, '\0');
        char chunk[1 << 16];
        const auto feed = [&] (std::string_view in, int flush)
        {
            stream.next_in = reinterpret_cast<Bytef*> (const_cast<char*> (in.data()));
            stream.avail_in = static_cast<uInt> (in.size());
            // deflate may hold more output than one chunk, so the loop repeats while a chunk comes
            // back full.
            do
            {
                stream.next_out = reinterpret_cast<Bytef*> (chunk);
                stream.avail_out = sizeof (chunk);
                deflate (&stream, flush);
                out.append (chunk, sizeof (chunk) - stream.avail_out);
            } while (stream.avail_out == 0);
        };
        feed (content, Z_NO_FLUSH);
        // The strict comparison leaves the last block, even a full one, for the finishing call.
        // With no zeros that call finishes on an empty input.
        for (; zeros > block.size(); zeros -= block.size())
            feed (block, Z_NO_FLUSH);
        feed (std::string_view (block).substr (0, zeros), Z_FINISH);
        deflateEnd (&stream);
        return out;
    };
    const std::string favouritesPayload = std::string ("\x01\x00\x00\x00", 4) + std::string ("favouritePresets\0", 17) +
                                          std::string ("EXTRA/ALPHA\n\0", 13);
    // The good file's payload, which the final check reads back as the favourites string.
    const auto good = compressed (favouritesPayload);
    auto badChecksum = good;
    // The last byte belongs to the zlib stream's trailing checksum, so flipping one bit breaks
    // only the check.
    badChecksum.back() = static_cast<char> (badChecksum.back() ^ 0x20);

    struct Case
    {
        const char* label;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"XML with a document type", "<!DOCTYPE PROPERTIES [<!ENTITY a \"&a;&a;\">]><PROPERTIES>&a;</PROPERTIES>"},
        {"XML with a processing instruction", "<PROPERTIES><VALUE name=\"favouritePresets\"><?pi"},
        {"a small file that inflates to a quarter of a gigabyte", compressed ({}, std::size_t (1) << 28)},
        {"truncated stream", good.substr (0, good.size() - 5)},
        {"bad checksum", badChecksum},
        {"invalid UTF-8",
         compressed (std::string ("\x01\x00\x00\x00", 4) + std::string ("favouritePresets\0\xc3\0", 19))},
        {"over the size cap", "CPRP" + std::string (SettingsFile::maxFileBytes + 1, 'x')},
    };
    // The compressed quarter-gigabyte case is small on disk, so refusing it must come from the
    // limit on inflated size.
    ASSERT_LE (cases[2].bytes.size(), SettingsFile::maxFileBytes) << "the inflation cap, not the file cap, refuses it";

    for (const auto& c : cases)
    {
        // Each damaged file is written, a fresh instance starts and saves favourites, and the file
        // must then be byte for byte as written.
        writeBytes (settingsPath, c.bytes);
        {
            PresetTestSupport::TestProcessor instance;
            std::unique_ptr<PresetManager> manager;
            finishesWithin (c.label, [&] { manager = PresetTestSupport::makeManager (instance); });
            // Favourites given in memory still apply even though the file could not be read.
            manager->retrieveFavoritePresets ("FACTORY/SHAKY\n");
            manager->sortPresets();
            EXPECT_EQ (favouriteNames (*manager), (std::vector<juce::String>{"SHAKY"})) << c.label;
            manager->saveFavoritePresets();
        }
        // Read with twice the cap, so the oversized case can be compared in full.
        const auto after = FileIO::readRegularFile (settingsPath, SettingsFile::maxFileBytes * 2);
        ASSERT_TRUE (after.has_value()) << c.label;
        EXPECT_TRUE (*after == c.bytes) << c.label << ": the file was written over";
    }

    // A FIFO or a folder in the settings file's place: unreadable, and start-up does not block.
    for (const char* label : {"fifo", "folder"})
    {
        // Clears whatever the previous loop pass or case left at the path.
        settings.deleteRecursively();
        if (std::string (label) == "fifo")
            ASSERT_EQ (::mkfifo (settingsPath.c_str(), 0644), 0);
        else
            ASSERT_TRUE (settings.createDirectory());
        finishesWithin (label,
                        [&]
                        {
                            // Built inside the watchdog, so an open that blocks during
                            // construction is caught as well.
                            AppProperties properties;
                            EXPECT_FALSE (properties.saveFavoritePresets ("FACTORY/SHAKY\n")) << label;
                            EXPECT_EQ (properties.retrieveFavoritePresets(), "") << label;
                        });
    }

    // The good file reads.
    settings.deleteRecursively();
    writeBytes (settingsPath, good);
    AppProperties properties;
    EXPECT_EQ (properties.retrieveFavoritePresets(), "EXTRA/ALPHA\n");
}

TEST_F (HostilePresetFolder, StaleTemporaryFilesAreRemovedAtStartUpAndFreshOnesKept)
{
    const auto presets = home.presetFolder().getFullPathName().toStdString();
    const auto config = home.home.getChildFile (".config").getChildFile ("TORVIK");
    ASSERT_TRUE (home.presetFolder().createDirectory());
    ASSERT_TRUE (config.createDirectory());
    const auto configPath = config.getFullPathName().toStdString();

    // Names that match the saving-temporary patterns; each is aged one hour below, so start-up
    // counts it as stale.
    const std::vector<std::string> stale = {
        FileIO::childPath (presets, ".saving.tmp"),
        FileIO::childPath (presets, ".saving2.tmp"),
        FileIO::childPath (presets, ".saving-0123456789ab.tmp"),
        FileIO::childPath (configPath, ".saving-0123456789ab.tmp"),
        FileIO::childPath (configPath, "TORVIK Veltrane_temp1a2b3c4d.settings"),
    };
    // Either too fresh or named outside those patterns.
    const std::vector<std::string> kept = {
        FileIO::childPath (presets, ".saving-fresh00000000.tmp"), // a save in progress in another instance
        FileIO::childPath (presets, "notes.tmp"),
        FileIO::childPath (presets, "x.saving.tmp"),
        FileIO::childPath (configPath, "TORVIK Veltrane_temp1a2b3c4d.settings.bak"),
        FileIO::childPath (configPath, "Other Product_temp12.settings"),
    };
    for (const auto& file : stale)
    {
        writeBytes (file, "left by an interrupted save");
        makeOld (file);
    }
    for (const auto& file : kept)
        writeBytes (file, "not ours, or not stale");
    // Every kept file except the fresh one is aged too, so only its name can keep it.
    for (const auto& file : kept)
        if (file.find ("fresh") == std::string::npos)
            makeOld (file);
    const auto linkPath = FileIO::childPath (presets, ".saving-link.tmp");
    // An aged link with a saving name that points at notes.tmp. Neither the link nor its target
    // may be removed.
    ASSERT_EQ (::symlink (kept[1].c_str(), linkPath.c_str()), 0);
    makeOld (linkPath);

    // An instance starting now: its properties and its library clean up.
    PresetTestSupport::TestProcessor starting;
    // Creating the library at start-up runs the clean-up in both folders.
    auto manager = PresetTestSupport::makeManager (starting);
    for (const auto& file : stale)
        EXPECT_FALSE (juce::File (juce::String (file)).exists()) << file;
    for (const auto& file : kept)
        EXPECT_TRUE (FileIO::isRegularFile (file)) << file;
    struct stat link
    {
    };
    // lstat inspects the link itself, so this shows the link was not removed.
    EXPECT_EQ (::lstat (linkPath.c_str(), &link), 0) << "a link is not followed nor removed";
}

TEST_F (HostilePresetFolder, TypedNamesThatDoNotSurviveEverySystemOrHideTheirTextAreRefused)
{
    auto manager = PresetTestSupport::makeManager (processor);
    // A snapshot of the home tree, to show that refused saves write nothing.
    const auto before = home.listTree();
    // 61 characters, within the 64 allowed, but 244 bytes.
    const auto manyBytes = repeated ("\xf0\x9f\x8e\xb5", 61);
    // Device names are refused in any case, with an extension, or with spaces before the dot;
    // names that only begin like one are accepted below.
    const std::vector<std::pair<const char*, const char*>> refused = {
        {"C1 control NEL", "a\xc2\x85z"},
        {"C1 control CSI", "a\xc2\x9bz"},
        {"right-to-left override", "\xe2\x80\xae"
                                   "3pm.exe"},
        {"left-to-right mark", "a\xe2\x80\x8ez"},
        {"isolate", "a\xe2\x81\xa7z"},
        {"Arabic letter mark", "a\xd8\x9cz"},
        {"device name", "CON"},
        {"device name in lower case", "nul"},
        {"device name before an extension", "aux.sound"},
        {"device name with spaces before the dot", "PRN  .x"},
        {"serial port", "COM1"},
        {"serial port with a superscript", "COM\xc2\xb9"},
        {"printer port", "lpt9"},
        {"trailing dot", "name."},
        {"trailing space", "name "},
        {"less than", "a<b"},
        {"greater than", "a>b"},
        {"colon", "1:2"},
        {"double quote", "say \"hi\""},
        {"bar", "a|b"},
        {"question mark", "why?"},
        {"star", "a*"},
        {"more bytes than a file name may hold", manyBytes.c_str()},
    };
    for (const auto& [label, bytes] : refused)
    {
        const auto name = juce::String::fromUTF8 (bytes);
        EXPECT_FALSE (PresetManager::isValidPresetName (name)) << label;
        // The save itself must refuse the name, not only the validator.
        EXPECT_FALSE (manager->savePresetAs (name, {})) << label;
    }
    EXPECT_EQ (home.listTree(), before);

    // A leading "~" once made the framework's path code read the name as a home folder, and the file went to the
    // host's working folder.
    for (const char* accepted :
         {"CONSOLE", "Communication 1", "COM10", "a.b", "con tact", "Caf\xc3\xa9 \xe2\x80\x94 2", "~", "~root"})
    {
        const auto name = juce::String::fromUTF8 (accepted);
        EXPECT_TRUE (PresetManager::isValidPresetName (name)) << accepted;
        EXPECT_TRUE (manager->savePresetAs (name, {})) << accepted;
        // The file is named exactly as typed, plus the extension, inside the preset folder.
        EXPECT_TRUE (FileIO::isRegularFile (
            FileIO::childPath (home.presetFolder().getFullPathName().toStdString(), std::string (accepted) + ".vlprs")))
            << accepted;
        EXPECT_NE (PresetTestSupport::findPreset (*manager, UnicodeString::upperCase (name)), nullptr) << accepted;
    }
    // A relative path, so this checks the process's working folder.
    EXPECT_FALSE (FileIO::isRegularFile ("~.vlprs")) << "nothing lands in the working folder";
}

TEST (HostileAnswers, AnswersThatAreNotPlainAsciiOrHideAnotherHostAreRefused)
{
    struct Case
    {
        const char* label;
        std::string version;
        std::string link;
    };
    const std::vector<Case> cases = {
        {"one byte, not UTF-8", "\xc3", "\xc3"},
        {"valid UTF-8 digits", "\xd9\xa1.3.0", "https://t\xc3\xa9st.example/"},
        {"a byte read as a slash", "1.3.0\xaf", "https://a.example\xaf@b.example/"},
        {"user part", "1.3.0 beta", "https://user@a.example/help"},
        {"empty host", "1..0", "https://#"},
        {"bidirectional override", "1.3.0\xe2\x80\xae",
         "https://a.example/\xe2\x80\xae"
         "exe.moc"},
        {"shell expansion", "$(reboot)", "https://a.example/$(reboot)"},
    };
    for (const auto& c : cases)
    {
        // A local server answers both endpoints with the case's text, and the environment variable
        // points the fetch at it.
        LocalHttpServer server ({{"/latest-version", {200, c.version}}, {"/help-link", {200, c.link}}});
        ScopedEnvironment service ("VELTRANE_SERVICE_URL", server.address().toStdString());
        // Timeouts no test reaches: the answers are refused for what they say, never because the machine was slow.
        OnlineFetch fetch ("trvkveltrane", timeoutsNoTestReaches.connectionMs, timeoutsNoTestReaches.totalMs);
        // An empty string is what a refused answer returns.
        EXPECT_EQ (fetch.fetchLatestVersion(), "") << c.label;
        EXPECT_EQ (fetch.fetchHelpLink(), "") << c.label;
    }
}

TEST_F (HostilePresetFolder, ASaveThatDoesNotFitOnTheDiskFailsAndKeepsTheOldPreset)
{
    auto manager = PresetTestSupport::makeManager (processor);
    const auto folder = home.presetFolder();
    const auto folderPath = folder.getFullPathName().toStdString();
    processor.setValue ("Amount", 10.0f);
    // Saves with Amount 10 first; this file is the one that must survive.
    ASSERT_TRUE (manager->savePresetAs ("Keep", {"for leads"}));
    const auto preset = folder.getChildFile ("Keep.vlprs");
    const auto original = preset.loadFileAsString();
    ASSERT_TRUE (original.contains ("<real>10</real>"));

    // A small file system of its own when this process may mount one (tests run as root in CI), else a limit on
    // the size of any file this process writes.
    const auto disk = home.home.getChildFile ("small-disk");
    ASSERT_TRUE (disk.createDirectory());
    // Tries to mount a 64k tmpfs; without privilege the file size limit is used instead.
    SmallDisk smallDisk (disk.getFullPathName().toStdString());
    const bool mounted = smallDisk.mounted;
    bool saved = true;
    if (mounted)
    {
        // The preset folder moves onto the small disk, with the preset in it; the rest of the disk is filled.
        ASSERT_TRUE (disk.getChildFile ("Presets").createDirectory());
        ASSERT_TRUE (preset.moveFileTo (disk.getChildFile ("Presets").getChildFile ("Keep.vlprs")));
        ASSERT_TRUE (folder.deleteRecursively());
        // The preset folder becomes a link into the small disk, so the library's unchanged path
        // now leads there.
        ASSERT_EQ (::symlink ((smallDisk.path + "/Presets").c_str(), folderPath.c_str()), 0);
        const std::string filler (4096, 'x');
        FILE* fill = std::fopen ((smallDisk.path + "/filler").c_str(), "wb");
        ASSERT_NE (fill, nullptr);
        // Writes 4 KiB at a time and flushes each, stopping at the first write or flush the full
        // disk refuses.
        while (std::fwrite (filler.data(), 1, filler.size(), fill) == filler.size() && std::fflush (fill) == 0)
            ;
        std::fclose (fill);

        processor.setValue ("Amount", 90.0f);
        saved = manager->savePresetAs ("Keep", {"for leads"});
    }
    else
    {
        processor.setValue ("Amount", 90.0f);
        // Half the original's size, so a new save of about the same size goes over. The limit ends
        // with this block, before the checks read the files.
        const FileSizeLimit limit (original.getNumBytesAsUTF8() / 2);
        ASSERT_TRUE (limit.active);
        saved = manager->savePresetAs ("Keep", {"for leads"});
    }

    std::cout << "[ INFO     ] the save met " << (mounted ? "a full tmpfs" : "a file size limit") << std::endl;
    EXPECT_FALSE (saved);
    // The failed save must leave the old file untouched and no saving temporary behind.
    EXPECT_EQ (folder.getChildFile ("Keep.vlprs").loadFileAsString(), original);
    for (const auto& entry : FileIO::listFolder (folderPath))
        EXPECT_FALSE (FileIO::isSavingTemporary (entry.name)) << "a temporary file was left: " << entry.name;
    ASSERT_TRUE (manager->setPreset (PresetTestSupport::findPreset (*manager, "KEEP")));
    // Loading the kept preset gives 10, not the 90 of the failed save.
    EXPECT_FLOAT_EQ (processor.value ("Amount"), 10.0f);

    // The library was declared before the small disk and would be destroyed after it; resetting it
    // here closes it while the disk is still mounted.
    manager.reset();
}
