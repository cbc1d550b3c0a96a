/*
 * Runs cmake --install once per component into the temporary prefix, in the given order, and stops
 * at the first nonzero exit. It keeps the exit code and cmake's output in failure; an empty
 * component list installs nothing.
 */
#include "InstallPrefix.h"

#include "ProgramRun.h"

InstallPrefix::InstallPrefix (const std::string& cmakeCommand, const std::string& buildFolder,
                              const std::vector<std::string>& components)
{
    for (const auto& component : components)
    {
        const auto run = ProgramRun::of (juce::File (cmakeCommand),
                                         { "--install", buildFolder, "--prefix", path().string(), "--component", component });

        if (run.exitCode != 0)
        {
            failure = "cmake --install of \"" + component + "\" failed (" + std::to_string (run.exitCode) + "):\n"
                      + run.output.toStdString();
            return;
        }
    }
}
