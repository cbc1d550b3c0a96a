// ombrevane-lv2-description BUNDLE: corrects the Turtle description JUCE
// wrote into an LV2 bundle folder (see Lv2DescriptionFixes.h). Run by the
// build after JUCE's own description step; exits non-zero, failing the
// build, when the description is not what it knows how to correct.

#include "tools/lv2-description/Lv2DescriptionFixes.h"

#include <cstdio>
#include <exception>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: ombrevane-lv2-description BUNDLE-FOLDER\n");
        return 2;
    }

    try
    {
        Lv2DescriptionFixes::fixBundle (argv[1]);
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "ombrevane-lv2-description: %s\n", error.what());
        return 1;
    }

    return 0;
}
