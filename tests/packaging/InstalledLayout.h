#pragma once

#include <set>
#include <string>
#include <vector>

// Where `cmake --install` puts everything, relative to the prefix (the
// Debian package puts the same under /usr): the three programs, the two
// plug-in bundles where hosts search, the desktop entry, AppStream metainfo
// and icons under their reverse-DNS name, and the manual pages.
namespace InstalledLayout
{
    inline const std::string applicationId = "audio.ombrevane.Ombrevane";
    inline const std::vector<std::string> programs { "ombrevane", "ombrevane-render", "ombrevane-snapshot" };
    inline const std::vector<int> iconSizes { 16, 22, 24, 32, 48, 64, 128, 256, 512 };

    inline std::string iconFile (int size)
    {
        const auto folder = std::to_string (size) + "x" + std::to_string (size);
        return "share/icons/hicolor/" + folder + "/apps/" + applicationId + ".png";
    }

    inline std::string manualPage (const std::string& program) { return "share/man/man1/" + program + ".1.gz"; }

    // Every file installed, and nothing else.
    inline std::set<std::string> files()
    {
        std::set<std::string> result {
            "lib/vst3/Ombrevane.vst3/Contents/x86_64-linux/Ombrevane.so",
            "lib/lv2/Ombrevane.lv2/libOmbrevane.so",
            "lib/lv2/Ombrevane.lv2/manifest.ttl",
            "lib/lv2/Ombrevane.lv2/dsp.ttl",
            "lib/lv2/Ombrevane.lv2/ui.ttl",
            "share/applications/" + applicationId + ".desktop",
            "share/metainfo/" + applicationId + ".metainfo.xml",
        };

        for (const auto& program : programs)
        {
            result.insert ("bin/" + program);
            result.insert (manualPage (program));
        }

        for (const auto size : iconSizes)
            result.insert (iconFile (size));

        return result;
    }

    // Only the programs are executable.
    inline bool isProgram (const std::string& file) { return file.rfind ("bin/", 0) == 0; }
}
