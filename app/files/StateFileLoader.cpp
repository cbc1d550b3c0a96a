#include "app/files/StateFileLoader.h"

#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace
{
constexpr int pollIntervalMilliseconds = 20;
}

// Shared by the reading thread and the loader; whichever lets go last frees it.
struct StateFileLoader::Mailbox
{
    std::mutex lock;
    std::optional<SavedStateFile::Reading> reading;
};

StateFileLoader::~StateFileLoader()
{
    stopTimer();
}

void StateFileLoader::load (const juce::File& file, Callback onRead)
{
    auto mailbox = std::make_shared<Mailbox>();
    auto readInto = [file] (Mailbox& box) {
        auto reading = SavedStateFile::read (file);
        const std::lock_guard<std::mutex> guard (box.lock);
        box.reading = std::move (reading);
    };

    try
    {
        std::thread ([mailbox, readInto] { readInto (*mailbox); }).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to be had: read here, which only a stuck disk can delay.
        readInto (*mailbox);
    }

    pending.push_back ({ std::move (mailbox), file, std::move (onRead) });
    startTimer (pollIntervalMilliseconds);
}

void StateFileLoader::timerCallback()
{
    std::vector<Pending> finished;

    for (auto it = pending.begin(); it != pending.end();)
    {
        bool done = false;
        {
            const std::lock_guard<std::mutex> guard (it->mailbox->lock);
            done = it->mailbox->reading.has_value();
        }

        if (done)
        {
            finished.push_back (std::move (*it));
            it = pending.erase (it);
        }
        else
        {
            ++it;
        }
    }

    if (pending.empty())
        stopTimer();

    // Called last: a callback may start another load.
    for (auto& done : finished)
        done.onRead (done.file, *done.mailbox->reading);
}
