// What `cmake --install` puts into a prefix, checked as users, desktops and
// their tools meet it: every file where it belongs and nothing else, the
// desktop entry and metainfo through their validators, the icons at their
// sizes, and manual pages that list the options the programs really have.

#include "InstalledLayout.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/InstallPrefix.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace
{
class InstalledTreeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        prefix = std::make_unique<InstallPrefix> (OMBREVANE_CMAKE_COMMAND, OMBREVANE_BINARY_DIR,
                                                  std::vector<std::string> { "applications", "plugins" });
    }

    static void TearDownTestSuite() { prefix.reset(); }

    void SetUp() override { ASSERT_EQ (prefix->error(), ""); }

    static juce::File installed (const std::string& relativePath)
    {
        return juce::File ((prefix->path() / relativePath).string());
    }

    static inline std::unique_ptr<InstallPrefix> prefix;
};

std::string permissionsOf (const fs::path& path)
{
    const auto bits = (unsigned) (fs::status (path).permissions() & fs::perms::mask);
    return std::to_string ((bits >> 6) & 7u) + std::to_string ((bits >> 3) & 7u) + std::to_string (bits & 7u);
}

// A validator from the test tools; the test fails (with how to get it) when
// it is missing.
juce::File validator (const std::string& name)
{
    const auto path = findProgram (name);
    EXPECT_NE (path, "") << name << " is missing: scripts/setup.sh --with-test-tools installs it";
    return juce::File (path);
}

std::string readGzip (const juce::File& file)
{
    juce::FileInputStream compressed (file);
    juce::GZIPDecompressorInputStream text (&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);
    return text.readEntireStreamAsString().toStdString();
}

// The options a program's --help lists: the first word of every line
// indented by two spaces that starts with a dash.
std::set<std::string> optionsInHelp (const juce::String& help)
{
    std::set<std::string> options;
    const std::regex optionLine (R"(^  (-[-a-zA-Z0-9]+)\b.*)");

    for (const auto& line : juce::StringArray::fromLines (help))
    {
        std::smatch match;
        const auto text = line.toStdString();

        if (std::regex_match (text, match, optionLine))
            options.insert (match[1]);
    }

    return options;
}

// The tags of a manual page's tagged paragraphs (.TP) in one section, with
// the roff markup taken off: ".BI \-\-state \" FILE\"" gives "--state".
std::set<std::string> taggedWordsInSection (const std::string& page, const std::string& section)
{
    std::set<std::string> words;
    auto lines = juce::StringArray::fromLines (page);
    bool inSection = false;

    for (int i = 0; i + 1 < lines.size(); ++i)
    {
        if (lines[i].startsWith (".SH "))
            inSection = lines[i].substring (4).unquoted() == juce::String (section);

        if (! inSection || ! lines[i].startsWith (".TP"))
            continue;

        auto tag = lines[i + 1].fromFirstOccurrenceOf (" ", false, false).trim();
        tag = tag.upToFirstOccurrenceOf (" ", false, false).replace ("\\-", "-");
        words.insert (tag.toStdString());
    }

    return words;
}

std::set<std::string> dashedOnly (const std::set<std::string>& words)
{
    std::set<std::string> result;

    for (const auto& word : words)
        if (word.rfind ("-", 0) == 0)
            result.insert (word);

    return result;
}

// The parameter IDs ombrevane-render --help lists after its "Parameter IDs"
// heading.
std::set<std::string> parameterIdsInHelp (const juce::String& help)
{
    std::set<std::string> ids;
    const auto listing = help.fromFirstOccurrenceOf ("Parameter IDs", false, false);

    for (const auto& line : juce::StringArray::fromLines (listing))
        if (line.startsWith ("  "))
            ids.insert (line.trim().upToFirstOccurrenceOf (" ", false, false).toStdString());

    return ids;
}
} // namespace

TEST_F (InstalledTreeTest, InstallsEveryFileWhereItBelongsAndNothingElse)
{
    std::set<std::string> files;

    for (const auto& entry : fs::recursive_directory_iterator (prefix->path()))
    {
        const auto relative = fs::relative (entry.path(), prefix->path()).string();

        if (entry.is_symlink() || ! (entry.is_regular_file() || entry.is_directory()))
            ADD_FAILURE() << relative << " is neither a plain file nor a folder";
        else if (entry.is_directory())
            EXPECT_EQ (permissionsOf (entry.path()), "755") << relative;
        else
        {
            files.insert (relative);
            EXPECT_EQ (permissionsOf (entry.path()), InstalledLayout::isProgram (relative) ? "755" : "644") << relative;
        }
    }

    EXPECT_EQ (files, InstalledLayout::files());
}

TEST_F (InstalledTreeTest, DesktopEntryAndMetainfoPassTheirValidators)
{
    const auto entry = installed ("share/applications/" + InstalledLayout::applicationId + ".desktop");
    const auto metainfo = installed ("share/metainfo/" + InstalledLayout::applicationId + ".metainfo.xml");

    const auto desktopCheck = ProgramRun::of (validator ("desktop-file-validate"), { entry.getFullPathName() });
    EXPECT_EQ (desktopCheck.exitCode, 0) << desktopCheck.output;
    EXPECT_EQ (desktopCheck.output.trim(), "") << desktopCheck.output;

    // Infos (a top-level domain the validator does not know) and pedantic
    // notes (the capital in the ID) leave the exit status at 0.
    const auto metainfoCheck = ProgramRun::of (validator ("appstreamcli"), { "validate", "--no-net", metainfo.getFullPathName() });
    EXPECT_EQ (metainfoCheck.exitCode, 0) << metainfoCheck.output;

    // The menu entry starts the installed program and shows the installed icon.
    juce::StringPairArray keys;

    for (const auto& line : juce::StringArray::fromLines (entry.loadFileAsString()))
        if (line.containsChar ('='))
            keys.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

    EXPECT_TRUE (installed ("bin/" + keys["Exec"].upToFirstOccurrenceOf (" ", false, false).toStdString()).existsAsFile())
        << keys["Exec"];
    EXPECT_EQ (keys["Icon"], juce::String (InstalledLayout::applicationId));
    EXPECT_TRUE (metainfo.loadFileAsString().contains ("<launchable type=\"desktop-id\">" + entry.getFileName() + "</launchable>"));
}

TEST_F (InstalledTreeTest, IconsAreDrawnAtTheirSizesOnATransparentSquare)
{
    for (const auto size : InstalledLayout::iconSizes)
    {
        SCOPED_TRACE (std::to_string (size) + " px");
        const auto icon = juce::ImageFileFormat::loadFrom (installed (InstalledLayout::iconFile (size)));
        ASSERT_TRUE (icon.isValid());

        EXPECT_EQ (icon.getWidth(), size);
        EXPECT_EQ (icon.getHeight(), size);
        EXPECT_TRUE (icon.hasAlphaChannel());
        EXPECT_EQ (icon.getPixelAt (0, 0).getAlpha(), 0) << "a corner is painted";
        EXPECT_EQ (icon.getPixelAt (size / 2, size / 2).getAlpha(), 255) << "the reel does not cover the middle";
    }
}

// Each manual page documents exactly the options the installed program's
// --help lists (and ombrevane-render's page every parameter ID): a program
// that gains or loses an option fails here until its page is updated
// (packaging/man/PROGRAM.1.in).
TEST_F (InstalledTreeTest, ManualPagesListTheOptionsOfHelp)
{
    for (const auto& program : InstalledLayout::programs)
    {
        SCOPED_TRACE (program);
        const auto help = ProgramRun::of (installed ("bin/" + program), { "--help" });
        ASSERT_EQ (help.exitCode, 0) << help.output;

        const auto page = readGzip (installed (InstalledLayout::manualPage (program)));
        ASSERT_FALSE (page.empty());

        const auto helpOptions = optionsInHelp (help.output);
        EXPECT_TRUE (helpOptions.count ("--help") == 1) << help.output;
        EXPECT_EQ (dashedOnly (taggedWordsInSection (page, "OPTIONS")), helpOptions)
            << "packaging/man/" << program << ".1.in and --help list different options";

        EXPECT_NE (page.find ("\"Ombrevane " OMBREVANE_PROJECT_VERSION "\""), std::string::npos) << "not the project's version";

        if (program == "ombrevane-render")
        {
            EXPECT_EQ (taggedWordsInSection (page, "PARAMETERS"), parameterIdsInHelp (help.output))
                << "packaging/man/ombrevane-render.1.in and --help list different parameter IDs";
        }
    }
}

// The desktop application answers --version and --help in a terminal
// without a display, an audio device or a settings file.
TEST_F (InstalledTreeTest, ApplicationAnswersVersionWithoutStarting)
{
    const TemporaryFolder home ("ombrevane-home");
    setenv ("HOME", home.path().c_str(), 1);
    unsetenv ("DISPLAY");

    const auto version = ProgramRun::of (installed ("bin/ombrevane"), { "--version" });
    EXPECT_EQ (version.exitCode, 0);
    EXPECT_EQ (version.output, "Ombrevane " OMBREVANE_PROJECT_VERSION "\n");
    EXPECT_TRUE (fs::is_empty (home.path())) << "the application wrote into the home folder";
}
