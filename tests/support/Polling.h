#pragma once

#include <chrono>
#include <thread>

// Polls `condition` until it holds or `timeout` has passed; true when it held.
// Every wait of the tests that start programs goes through this, so none
// can hang.
template <typename Condition>
bool waitUntil (Condition&& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval = std::chrono::milliseconds (50))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    for (;;)
    {
        if (condition())
            return true;

        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (interval);
    }
}
