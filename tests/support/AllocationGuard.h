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
