// Hosts that prepare the plug-in at a rate its tape cannot be built for, or
// while memory runs out: the host's prepare call returns, the plug-in
// prepares nothing and passes the audio through untouched, and it plays
// again once prepared at a usable rate.

#include "../support/ChildProcess.h"
#include "../support/TemporaryFolder.h"
#include "CappedPrepare.h"
#include "HostAudio.h"
#include "HostTestNames.h"

#include <sys/wait.h>

#include <fstream>
#include <sstream>

namespace
{
class HostSampleRateTest : public ::testing::TestWithParam<PluginKind>
{
};
} // namespace

TEST_P (HostSampleRateTest, RatesTheTapeCannotBeBuiltForPassAudioThrough)
{
    auto plugin = HostedPluginLoader::instance().create (GetParam());
    ASSERT_NE (plugin, nullptr);

    // 10 MHz took 9 s and 9.4 GB; from about 17.9 MHz on the tape's length
    // overflowed and the plug-in crashed.
    for (const double sampleRate : { 0.0, 1.0, 10.0e6, 20.0e6 })
    {
        SCOPED_TRACE (juce::String (sampleRate) + " Hz");
        ASSERT_TRUE (prepareHosted (*plugin, sampleRate, 512));

        const auto input = HostAudio::noise (2, 2048);
        auto audio = input;
        HostAudio::processInBlocks (*plugin, audio, 512);
        EXPECT_EQ (HostAudio::firstDifference (audio, input), -1);
    }

    ASSERT_TRUE (prepareHosted (*plugin, 48000.0, 512));
    const auto input = HostAudio::noise (2, 4800);
    auto audio = input;
    HostAudio::processInBlocks (*plugin, audio, 512);
    EXPECT_EQ (HostAudio::countNonFinite (audio), 0);
    EXPECT_NE (HostAudio::firstDifference (audio, input), -1) << "the effect did not play at 48 kHz";
    plugin->releaseResources();
}

TEST_P (HostSampleRateTest, APrepareThatRunsOutOfMemoryPassesAudioThrough)
{
    // The cap holds for a whole process: the host runs as a child of its own.
    TemporaryFolder logs ("ombrevane-hosts-capped");
    ChildProcess::Options options;
    options.arguments = { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString(),
                          CappedPrepare::option, toString (GetParam()).toStdString() };
    options.environment = environmentWithout ({});
    options.logFile = (logs.path() / "capped.log").string();

    ChildProcess child (options);
    const auto status = child.waitForExit (std::chrono::seconds (120));
    std::ifstream logFile (options.logFile);
    std::stringstream log;
    log << logFile.rdbuf();

    ASSERT_TRUE (status.has_value()) << "the host did not finish within 120 s\n" << log.str();
    EXPECT_TRUE (WIFEXITED (*status) && WEXITSTATUS (*status) == 0) << "wait status " << *status << "\n" << log.str();
}

OMBREVANE_FOR_EACH_FORMAT (HostSampleRateTest);
