#pragma once

#include "app/files/SavedStateFile.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

// Reads the files picked in "Load a saved state..." away from the message
// thread, so no file (a FIFO, a device, a file on a stuck network disk) can
// freeze the window. Each file is read on a thread of its own that owns
// nothing but its result; the message thread picks the result up with a
// short timer and hands it on. A read that never ends costs a sleeping
// thread and nothing else, and the application still quits.
class StateFileLoader : private juce::Timer
{
public:
    using Callback = std::function<void (const juce::File&, const SavedStateFile::Reading&)>;

    StateFileLoader() = default;
    ~StateFileLoader() override;

    StateFileLoader (const StateFileLoader&) = delete;
    StateFileLoader& operator= (const StateFileLoader&) = delete;

    // Starts reading `file` and returns at once; `onRead` is called on the
    // message thread once the file is read, unless this object is gone by then.
    void load (const juce::File& file, Callback onRead);

private:
    struct Mailbox;

    struct Pending
    {
        std::shared_ptr<Mailbox> mailbox;
        juce::File file;
        Callback onRead;
    };

    void timerCallback() override;

    std::vector<Pending> pending;
};
