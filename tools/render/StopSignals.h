#pragma once

// SIGINT and SIGTERM ask a render to stop: the handler only notes the
// signal, and the render loop looks at the note once per block, removes its
// temporary file and returns. A second signal of the same kind ends the
// program at once, as if no handler were installed.
namespace StopSignals
{
void install();

// The signal that asked to stop, or 0 while none has.
int received() noexcept;

// The exit status a program stopped by `signalNumber` reports: 128 + its
// number (130 for SIGINT, 143 for SIGTERM), as shells do.
int exitStatusFor (int signalNumber) noexcept;
}
