// The plug-in bundles a host loads: where they land and how they name
// themselves.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (PluginBundlesTest, Vst3BundleHoldsTheLinuxBinary)
{
    // The path is defined at compile time. The suffix check pins the VST3 layout:
    // Contents/x86_64-linux holding an .so named after the bundle.
    const juce::File binary (OMBREVANE_VST3_BINARY);
    EXPECT_TRUE (binary.existsAsFile()) << binary.getFullPathName();
    EXPECT_TRUE (binary.getFullPathName().endsWith ("/Ombrevane.vst3/Contents/x86_64-linux/Ombrevane.so"))
        << binary.getFullPathName();
}

TEST (PluginBundlesTest, Lv2BundleNamesThePluginByItsHttpsUri)
{
    const juce::File bundle (OMBREVANE_LV2_BUNDLE);
    EXPECT_EQ (bundle.getFileName(), "Ombrevane.lv2");
    ASSERT_TRUE (bundle.getChildFile ("libOmbrevane.so").existsAsFile());

    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    // A literal text match, including the newline and tab before "a lv2:Plugin", so equivalent
    // Turtle written with other whitespace fails it.
    EXPECT_TRUE (manifest.contains ("<https://ombrevane.audio/plugins/ombrevane>\n\ta lv2:Plugin")) << manifest;

    const auto dsp = bundle.getChildFile ("dsp.ttl").loadFileAsString();
    // Only the first 2000 characters are printed on failure, which keeps the message readable.
    EXPECT_TRUE (dsp.contains ("doap:name \"Ombrevane\"")) << dsp.substring (0, 2000);
    EXPECT_TRUE (dsp.contains ("\"Delay Time\"")) << dsp.substring (0, 2000);
}
