// ombrevane-icon SIZE OUTPUT.png: writes the application's icon at SIZE x SIZE
// pixels. Run by the build for every size the icon theme gets.

#include "tools/icon/ApplicationIcon.h"
#include "tools/snapshot/PanelSnapshot.h"

#include <iostream>

int main (int argc, char* argv[])
{
    const auto size = argc == 3 ? juce::String (argv[1]).getIntValue() : 0;

    if (size < 1 || size > 1024 || juce::String (size) != argv[1])
    {
        std::cerr << "usage: ombrevane-icon SIZE OUTPUT.png (SIZE from 1 to 1024 pixels)\n";
        return 2;
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

    if (const auto written = PanelSnapshot::writePng (ApplicationIcon::draw (size), output); written.failed())
    {
        std::cerr << "ombrevane-icon: " << written.getErrorMessage() << "\n";
        return 1;
    }

    return 0;
}
