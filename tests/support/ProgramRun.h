#pragma once

#include <juce_core/juce_core.h>

// Runs a built command-line program to completion and keeps what it said.
struct ProgramRun
{
    int exitCode = -1;     // -1 when the program could not be started
    juce::String output;   // stdout and stderr together

    static ProgramRun of (const juce::File& program, const juce::StringArray& arguments)
    {
        juce::StringArray command { program.getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess process;
        ProgramRun run;

        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return run;

        run.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        run.exitCode = (int) process.getExitCode();
        return run;
    }
};
