// The plug-in's state through a host: saved and restored whole, shown in the
// host's parameters after a restore, and bad states refused without harm.

#include "HostAudio.h"
#include "HostSettings.h"
#include "HostState.h"
#include "HostTestNames.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// An LV2 plug-in can only tell its host about parameter values in the
// output of its next processed block (patch:Set messages); a VST3 plug-in
// tells it at once. Hosts run their plug-ins continuously, so one block is
// what a user would ever see of the difference.
void letPluginReport (juce::AudioPluginInstance& plugin)
{
    // One 32-frame block of silence is enough to make the plug-in run once.
    juce::AudioBuffer<float> silence (2, 32);
    silence.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (silence, midi);
}

// Random settings of every product parameter; switches and choices on
// their steps. Continuous values stay out of the bottom tenth of the travel:
// there the skewed delay range packs its values into a few microseconds
// above 10 ms, closer together than single precision can tell apart, so the
// value the plug-in keeps is not exactly the one the host sent.
HostSettings randomSettings (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    HostSettings settings;

    for (auto* parameter : productParameters (plugin))
    {
        const int steps = parameter->getNumSteps();
        // Parameters with 2 to 99 steps get a random step; for example, 18 steps gives nextInt
        // (18) / 17, one of 0, 1/17, ..., 1. Any other step count is treated as continuous, with a
        // value in [0.1, 1.0).
        const float value = steps > 1 && steps < 100 ? (float) random.nextInt (steps) / (float) (steps - 1)
                                                     : 0.1f + 0.9f * random.nextFloat();
        // Settings are keyed by the name the host shows, so applySettings must look parameters up
        // by that name.
        settings.emplace_back (parameter->getName (1024), value);
    }

    return settings;
}

void expectSameValues (const std::vector<float>& expected, const std::vector<float>& actual)
{
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // size mismatch.
    ASSERT_EQ (expected.size(), actual.size());

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-5f) << "parameter " << i;
}

std::unique_ptr<juce::AudioPluginInstance> preparedPlugin (PluginKind kind)
{
    auto plugin = HostedPluginLoader::instance().create (kind);

    // A refused layout is recorded as a failure, but the instance is still returned, so a caller's
    // null check catches only a failed load.
    if (plugin != nullptr && ! prepareHosted (*plugin, sampleRate, blockSize))
        ADD_FAILURE() << "the plug-in refused the stereo layout";

    return plugin;
}

juce::MemoryBlock hostStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

// A state tree with every product parameter and the panel's root properties.
std::unique_ptr<juce::XmlElement> panelStateXml (juce::AudioPluginInstance& source, PluginKind kind)
{
    // Starting from the live blob keeps every parameter child, so the restored tree is complete
    // apart from the added root attributes.
    const auto blob = HostState::pluginBlob (kind, hostStateOf (source));
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());

    if (xml != nullptr)
    {
        xml->setAttribute ("presetName", "Host Round Trip");
        xml->setAttribute ("leftReelOffset", -42.5);
        xml->setAttribute ("rightReelOffset", 17.25);
        xml->setAttribute ("headCenterOffset", 8.0);
        // This is stored as 0 so that the later getBoolAttribute, which defaults to true, passes
        // only if the attribute survived.
        xml->setAttribute ("showHelperMessages", 0);
    }

    return xml;
}

class HostStateTest : public ::testing::TestWithParam<PluginKind>
{
};
} // namespace

TEST_P (HostStateTest, RoundTripRestoresEveryParameterInTheHostsView)
{
    // The fixed seed makes the five rounds draw the same settings on every run.
    juce::Random random (2024);
    auto source = preparedPlugin (GetParam());
    ASSERT_NE (source, nullptr);

    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        applySettings (*source, randomSettings (*source, random));
        const auto expected = parameterValues (*source);
        const auto saved = hostStateOf (*source);

        // Each round restores into a fresh instance, so nothing left over from an earlier restore
        // can help it pass.
        auto restored = preparedPlugin (GetParam());
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (saved.getData(), (int) saved.getSize());
        // The values are read only after one block, so that both formats have reported them to the
        // host.
        letPluginReport (*restored);

        expectSameValues (expected, parameterValues (*restored));
    }
}

TEST_P (HostStateTest, RoundTripKeepsThePanelProperties)
{
    const auto kind = GetParam();
    auto source = preparedPlugin (kind);
    ASSERT_NE (source, nullptr);
    const auto xml = panelStateXml (*source, kind);
    ASSERT_NE (xml, nullptr);

    // The edited tree goes into the source's own host state, so the wrapping is real and only the
    // blob is hand-made.
    const auto withPanel = HostState::withPluginBlob (kind, hostStateOf (*source), HostState::blobFromXml (*xml));
    source->setStateInformation (withPanel.getData(), (int) withPanel.getSize());

    auto restored = preparedPlugin (kind);
    ASSERT_NE (restored, nullptr);
    // Saving again from the source checks that the properties survive a restore followed by a
    // save, not only the hand-built state.
    const auto saved = hostStateOf (*source);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    // The properties are read from the restored instance's own save, which is a third pass through
    // the host.
    const auto blob = HostState::pluginBlob (kind, hostStateOf (*restored));
    const auto back = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("presetName"), "Host Round Trip");
    // -42.5, 17.25 and 8.0 are exact binary fractions, so exact equality holds once they have been
    // written and parsed back.
    EXPECT_EQ (back->getDoubleAttribute ("leftReelOffset"), -42.5);
    EXPECT_EQ (back->getDoubleAttribute ("rightReelOffset"), 17.25);
    EXPECT_EQ (back->getDoubleAttribute ("headCenterOffset"), 8.0);
    EXPECT_FALSE (back->getBoolAttribute ("showHelperMessages", true));
}

TEST_P (HostStateTest, RestoreIntoARunningInstanceReachesTheHostsView)
{
    juce::Random random (77);
    auto plugin = preparedPlugin (GetParam());
    ASSERT_NE (plugin, nullptr);

    applySettings (*plugin, randomSettings (*plugin, random));
    const auto first = parameterValues (*plugin);
    const auto firstState = hostStateOf (*plugin);

    applySettings (*plugin, randomSettings (*plugin, random));
    // Without this guard, a second draw equal to the first would make the restore below prove
    // nothing.
    ASSERT_NE (parameterValues (*plugin), first);

    // The restore goes into the same prepared, running instance, without preparing it again.
    plugin->setStateInformation (firstState.getData(), (int) firstState.getSize());
    letPluginReport (*plugin);
    expectSameValues (first, parameterValues (*plugin));
}

namespace
{
// The first three cases damage the host's wrapping; the rest damage the blob while the wrapping
// stays valid.
enum class Damage
{
    emptyHostState,
    randomHostState,
    truncatedHostState,
    emptyBlob,
    eightByteBlob,
    wrongMagic,
    zeroLength,
    lengthBeyondData,
    notXml,
    otherRootTag,
    truncatedXml,
    randomBlob
};

struct DamageCase
{
    const char* name;
    Damage damage;
};

// Only the first byte in memory of each int is appended; with the zeros used here, that is a zero
// byte on any byte order.
juce::MemoryBlock bytes (std::initializer_list<int> values)
{
    juce::MemoryBlock block;
    for (const int value : values)
        block.append (&value, 1);
    return block;
}

juce::MemoryBlock damagedBlob (Damage damage, const juce::MemoryBlock& goodBlob)
{
    // The fixed seed makes randomBlob produce the same bytes on every run.
    juce::Random random (99);
    juce::MemoryBlock blob (goodBlob);

    switch (damage)
    {
        case Damage::emptyBlob:       return {};
        // The eight bytes are the blob's header only, the 4-byte magic and the 4-byte length, with
        // no XML behind them.
        case Damage::eightByteBlob:   return { goodBlob.getData(), 8 };
        // Flipping the lowest bit of byte 3 changes the magic number and leaves everything else
        // intact.
        case Damage::wrongMagic:      blob[3] = (char) (blob[3] ^ 0x01); return blob;
        // Bytes 4 to 7, the length field, are overwritten with zero while the XML stays in place.
        case Damage::zeroLength:      blob.copyFrom (bytes ({ 0, 0, 0, 0 }).getData(), 4, 4); return blob;
        case Damage::lengthBeyondData:
        {
            // Half the bytes, rounded down, are kept.
            juce::MemoryBlock cut (goodBlob.getData(), goodBlob.getSize() / 2);
            return cut;   // the length field still counts the whole XML
        }
        case Damage::notXml:
        {
            const juce::String text ("this is not a state at all <<<");
            // The good blob's magic is reused, so only the payload is wrong; the length counts the
            // text bytes, and the append below adds one more byte for the terminating null.
            juce::MemoryBlock block (goodBlob.getData(), 4);
            const auto length = (juce::uint32) text.getNumBytesAsUTF8();
            block.append (&length, 4);
            block.append (text.toRawUTF8(), length + 1);
            return block;
        }
        case Damage::otherRootTag:
            // The framing is correct, but the payload is an empty element with another root tag.
            return HostState::blobFromXml (juce::XmlElement ("PRESET"));
        case Damage::truncatedXml:
        {
            // The good blob is decoded to text and halved, so the length and terminator match but
            // the XML stops mid-document.
            const auto text = juce::AudioProcessor::getXmlFromBinary (goodBlob.getData(), (int) goodBlob.getSize())->toString();
            const auto cut = text.substring (0, text.length() / 2);
            juce::MemoryBlock block (goodBlob.getData(), 4);
            const auto length = (juce::uint32) cut.getNumBytesAsUTF8();
            block.append (&length, 4);
            block.append (cut.toRawUTF8(), length + 1);
            return block;
        }
        case Damage::randomBlob:
        {
            // The random bytes have the same size as the good blob, so only the content differs.
            juce::MemoryBlock block (goodBlob.getSize());
            random.fillBitsRandomly (block.getData(), block.getSize());
            return block;
        }
        case Damage::emptyHostState:
        case Damage::randomHostState:
        case Damage::truncatedHostState:
            // Host-level damage is handled in damagedHostState, so these cases never reach here
            // and would return an unchanged copy.
            break;
    }

    return blob;
}

juce::MemoryBlock damagedHostState (PluginKind kind, Damage damage, const juce::MemoryBlock& goodState)
{
    switch (damage)
    {
        // Host-level damage returns before the blob is touched.
        case Damage::emptyHostState: return {};
        case Damage::randomHostState:
        {
            juce::MemoryBlock block (goodState.getSize());
            juce::Random (5).fillBitsRandomly (block.getData(), block.getSize());
            return block;
        }
        // Half the host state's bytes, rounded down, are kept.
        case Damage::truncatedHostState: return { goodState.getData(), goodState.getSize() / 2 };
        default: break;
    }

    // Blob-level damage is extracted, damaged and put back inside the good wrapping, so the
    // plug-in receives it through the host's normal path.
    return HostState::withPluginBlob (kind, goodState, damagedBlob (damage, HostState::pluginBlob (kind, goodState)));
}

class HostDamagedStateTest : public ::testing::TestWithParam<std::tuple<PluginKind, DamageCase>>
{
};
} // namespace

TEST_P (HostDamagedStateTest, IsRefusedAndTheInstanceStaysWhole)
{
    const auto [kind, damageCase] = GetParam();
    auto plugin = preparedPlugin (kind);
    ASSERT_NE (plugin, nullptr);

    // These settings are applied first; after the damaged restore, the parameters must still hold
    // exactly them.
    applySettings (*plugin, characterfulSettings());
    const auto before = parameterValues (*plugin);
    const auto goodState = hostStateOf (*plugin);

    const auto damaged = damagedHostState (kind, damageCase.damage, goodState);
    plugin->setStateInformation (damaged.getData(), (int) damaged.getSize());
    letPluginReport (*plugin);
    expectSameValues (before, parameterValues (*plugin));

    // After the refused state, 4096 frames of noise must come out with no NaN or infinite sample.
    auto audio = HostAudio::noise (2, 4096);
    HostAudio::processInBlocks (*plugin, audio, blockSize);
    EXPECT_EQ (HostAudio::countNonFinite (audio), 0);

    // A good state still restores afterwards.
    auto fresh = preparedPlugin (kind);
    ASSERT_NE (fresh, nullptr);
    // A fresh instance's state is restored into the same instance that just refused a damaged one.
    const auto defaults = hostStateOf (*fresh);
    plugin->setStateInformation (defaults.getData(), (int) defaults.getSize());
    letPluginReport (*plugin);
    expectSameValues (parameterValues (*fresh), parameterValues (*plugin));
}

// Instantiates every HostStateTest once for VST3 and once for LV2.
OMBREVANE_FOR_EACH_FORMAT (HostStateTest);

INSTANTIATE_TEST_SUITE_P (
    Formats, HostDamagedStateTest,
    ::testing::Combine (::testing::Values (PluginKind::vst3, PluginKind::lv2),
                        ::testing::Values (DamageCase { "EmptyHostState", Damage::emptyHostState },
                                           DamageCase { "RandomHostState", Damage::randomHostState },
                                           DamageCase { "TruncatedHostState", Damage::truncatedHostState },
                                           DamageCase { "EmptyBlob", Damage::emptyBlob },
                                           DamageCase { "EightByteBlob", Damage::eightByteBlob },
                                           DamageCase { "WrongMagic", Damage::wrongMagic },
                                           DamageCase { "ZeroLength", Damage::zeroLength },
                                           DamageCase { "LengthBeyondData", Damage::lengthBeyondData },
                                           DamageCase { "NotXml", Damage::notXml },
                                           DamageCase { "OtherRootTag", Damage::otherRootTag },
                                           DamageCase { "TruncatedXml", Damage::truncatedXml },
                                           DamageCase { "RandomBlob", Damage::randomBlob })),
    [] (const auto& info) { return toString (std::get<0> (info.param)).toStdString() + "_" + std::get<1> (info.param).name; });
