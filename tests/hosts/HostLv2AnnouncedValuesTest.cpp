// What an LV2 host that shows the plug-in's parameters sees: its view
// starts empty and holds only the values the plug-in announces (patch:Set in
// the output of a processed block), as jalv's and Ardour's views do. Every
// parameter's value must be there after the first block, and again after a
// state restore, whether the restore changed it or not.

#include "HostAudio.h"
#include "HostedPlugin.h"
#include "Lv2DirectHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

void processOneBlock (Lv2DirectHost& host)
{
    juce::AudioBuffer<float> silence (2, blockSize);
    silence.clear();
    host.process (silence);
}

// The host's view holds exactly `expected`, each within single-precision
// rounding (the plug-in announces values converted from their normalised
// form).
void expectView (const std::map<std::string, float>& view, const std::map<std::string, float>& expected)
{
    EXPECT_EQ (view.size(), expected.size());

    for (const auto& [id, value] : expected)
    {
        const auto shown = view.find (id);

        if (shown == view.end())
            ADD_FAILURE() << id << " was never announced";
        else
            EXPECT_NEAR (shown->second, value, 1.0e-5f * std::max (1.0f, std::abs (value))) << id;
    }
}
} // namespace

TEST (HostLv2AnnouncedValuesTest, EveryValueReachesTheHostAfterInstantiationAndAfterEveryRestore)
{
    Lv2DirectHost host (sampleRate, blockSize);
    ASSERT_TRUE (host.isReady());
    const auto defaults = host.describedDefaults();
    ASSERT_EQ (defaults.size(), productParameterCount);

    host.activate();
    processOneBlock (host);
    expectView (host.announcedValues(), defaults);

    // A session saved with three values moved, restored into the instance;
    // the host has forgotten what it was shown, so it must all come again.
    Lv2DirectHost saved (sampleRate, blockSize);
    ASSERT_TRUE (saved.isReady());
    saved.activate();
    const std::map<std::string, float> moved { { "mix", 0.9f }, { "tone", 1200.0f }, { "hold", 1.0f } };

    for (const auto& [id, value] : moved)
        saved.setParameter (id, value);

    processOneBlock (saved);
    const auto session = saved.saveState();
    ASSERT_NE (session, nullptr);

    host.clearAnnouncedValues();
    host.restoreState (*session);
    processOneBlock (host);

    auto expected = defaults;
    for (const auto& [id, value] : moved)
        expected[id] = value;

    expectView (host.announcedValues(), expected);
}
