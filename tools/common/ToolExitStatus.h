#pragma once

// The exit statuses the command-line tools share. A signal that stops a
// tool gives 128 + its number, as shells report it.
namespace ToolExitStatus
{
inline constexpr int done = 0;
inline constexpr int failed = 1;       // a file could not be read or written, or the work failed
inline constexpr int badArguments = 2; // the command line: an unknown option, a bad or out-of-range value
}
