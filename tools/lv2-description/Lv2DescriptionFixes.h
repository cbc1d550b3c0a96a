#pragma once

#include <stdexcept>
#include <string>

// Corrections to the LV2 description (manifest.ttl, dsp.ttl, ui.ttl) that
// JUCE 7.0.5's LV2 wrapper writes. Each takes the text JUCE wrote and returns
// the corrected text; each leaves text it has already corrected unchanged, so
// the step may run any number of times. A description these rules cannot
// read throws Lv2DescriptionError, which fails the build rather than ship a
// wrong description.
namespace Lv2DescriptionFixes
{
struct Lv2DescriptionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// JUCE writes the scale points of switches and choices at their normalised
// positions (0, 0.5, 1 for three choices) while the parameter's range is in
// its own units (0 to 2), so hosts label value 1 with the third choice's
// name. Each point moves to its own value: minimum + index. Only integer
// ranges with one step per point are accepted.
std::string placeScalePointsAtTheirValues (const std::string& dspTtl);

// doap:maintainer and doap:release describe a doap:Project; the plug-in is
// declared one as well as an lv2:Plugin.
std::string declarePluginAProject (const std::string& dspTtl);

// An empty homepage or e-mail address (no website or address configured) is
// written as "<>", which resolves to the description file's own path: such
// lines are dropped. An address without a scheme becomes a mailto: IRI.
std::string fixMaintainerLinks (const std::string& dspTtl);

// ui:noUserResize is a feature, not extension data, and opts:interface is
// extension data, not a feature: each is removed from the list it does not
// belong in (each is still listed where it belongs).
std::string fixUiFeatureLists (const std::string& uiTtl);

// JUCE writes one preset per program. The product has a single unnamed
// program, so the manifest carries an unnamed preset whose state names a
// property the description never declares, and loading it does nothing.
// Unnamed presets are dropped.
std::string dropUnnamedPresets (const std::string& manifestTtl);

// All of the above for one bundle folder; each file is replaced whole or
// left as it was.
void fixBundle (const std::string& bundleFolder);
} // namespace Lv2DescriptionFixes
