// The application started on a damaged settings file, as a user meets it
// after a power cut, a full disk or a bad download: it starts within 10 s,
// keeps the damaged file beside the settings under a name that says so,
// restores the last good copy (the backup), tells the user in a message box,
// and quits on SIGTERM with the restored settings written back.

#include "StandaloneAppFixture.h"
#include "../appfiles/SettingsFixtures.h"

#include <functional>

namespace
{
constexpr auto startTimeout = 10s;
constexpr auto messageTimeout = 10s;
constexpr float backupDamping = 0.61f;
constexpr float damagedFileDamping = 0.83f;

struct DamageCase
{
    const char* name;
    std::function<juce::MemoryBlock()> damagedFile;
};

void PrintTo (const DamageCase& damageCase, std::ostream* out) { *out << damageCase.name; }

class StandaloneAppDamagedSettingsTest : public StandaloneAppTest,
                                         public ::testing::WithParamInterface<DamageCase>
{
protected:
    juce::File settingsFolder() const { return juce::File (settingsFile().parent_path().string()); }

    juce::Array<juce::File> keptAsDamaged() const
    {
        return settingsFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "Ombrevane.settings.damaged-*");
    }
};
} // namespace

TEST_P (StandaloneAppDamagedSettingsTest, StartsOnTheBackupKeepsTheDamagedFileAndSaysSo)
{
    // The backup holds the live input, JACK and a state the user made earlier.
    AppSettingsFile::Seed seed;
    seed.muteInput = false;
    seed.filterState = SettingsFixtures::stateBlobWithDamping (backupDamping);
    const auto backup = settingsFile().string() + ".backup";
    AppSettingsFile::write (backup, seed);

    const auto damaged = GetParam().damagedFile();
    ASSERT_TRUE (juce::File (settingsFile().string()).replaceWithData (damaged.getData(), damaged.getSize()));

    launchApp();
    X11WindowProbe::Window window;
    ASSERT_NO_FATAL_FAILURE (waitForMainWindow (window, startTimeout));

    std::optional<X11WindowProbe::Window> message;
    EXPECT_TRUE (waitUntil ([&] { message = screen->findShownWindow ("Settings file damaged"); return message.has_value(); },
                            messageTimeout, 100ms)) << "no message box titled \"Settings file damaged\"";

    const auto kept = keptAsDamaged();
    ASSERT_EQ (kept.size(), 1);
    juce::MemoryBlock keptBytes;
    ASSERT_TRUE (kept[0].loadFileAsData (keptBytes));
    EXPECT_EQ (keptBytes, damaged);

    // The restored input setup is live: the tone comes through.
    openProbe();
    ASSERT_NO_FATAL_FAILURE (connectProbeToApp());
    const auto amplitudes = searchForToneInOutputs();
    EXPECT_GE (amplitudes[0], minimumPassedAmplitude) << "left output";

    int exitStatus = -1;
    ASSERT_NO_FATAL_FAILURE (quitApp (QuitMethod::terminateSignal, window, exitStatus));
    EXPECT_TRUE (exitedNormally (exitStatus)) << describeStatus (exitStatus);

    const auto settings = AppSettingsFile::read (settingsFile());
    EXPECT_NEAR (SettingsFixtures::dampingIn (settings->getValue ("filterState")), backupDamping, 1.0e-4f);
    EXPECT_FALSE (settings->getBoolValue ("shouldMuteInput", true));
    EXPECT_EQ (keptAsDamaged().size(), 1) << "the quit moved or wrote over the damaged file";
}

INSTANTIATE_TEST_SUITE_P (Damage, StandaloneAppDamagedSettingsTest,
    ::testing::Values (
        DamageCase { "CutAtHalf", [] { return SettingsFixtures::firstBytes (SettingsFixtures::goodSettings (damagedFileDamping), 0.5); } },
        DamageCase { "CutAt90Percent", [] { return SettingsFixtures::firstBytes (SettingsFixtures::goodSettings (damagedFileDamping), 0.9); } },
        DamageCase { "ZeroFilled", [] { return SettingsFixtures::zeroFilled (SettingsFixtures::goodSettings (damagedFileDamping)); } },
        DamageCase { "Garbage", [] { return SettingsFixtures::garbage (2000); } },
        DamageCase { "ParserHangReproducer", [] { return SettingsFixtures::settingsParserHang(); } },
        DamageCase { "ParserHangInsideAValue", [] { return SettingsFixtures::parserHangInsideAValue(); } },
        DamageCase { "DamagedStateBlob", [] { return SettingsFixtures::withDamagedState (damagedFileDamping); } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
