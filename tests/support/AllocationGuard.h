#pragma once

#include <cstddef>

// Counts heap allocations and frees made by the current thread while a
// guard is alive. Used to prove that processBlock never touches the heap.
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();

    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

    std::size_t allocations() const noexcept;
    std::size_t frees() const noexcept;
};

// While alive, any allocation on the current thread larger than `bytes`
// throws std::bad_alloc, to exercise out-of-memory paths.
class AllocationFailureInjector
{
public:
    explicit AllocationFailureInjector (std::size_t bytes);
    ~AllocationFailureInjector();

    AllocationFailureInjector (const AllocationFailureInjector&) = delete;
    AllocationFailureInjector& operator= (const AllocationFailureInjector&) = delete;
};
