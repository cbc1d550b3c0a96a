/*
 * Replaces the global operator new and delete for the whole test binary, so every heap allocation
 * and free passes through one set of counters per thread. The counters are thread_local, so work
 * on other threads is never seen. Counting happens only while at least one AllocationGuard lives
 * on the thread. The outermost guard zeroes the counts when it is built, nested guards share those
 * counts, and a guard's destructor only lowers the depth, so its counts stay readable until then.
 */
#include "AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
struct ThreadCounters
{
    int guardDepth = 0;
    std::size_t allocations = 0;
    std::size_t frees = 0;
};

thread_local ThreadCounters counters;

void* allocate (std::size_t size)
{
    if (counters.guardDepth > 0)
        ++counters.allocations;

    // A zero size is raised to one byte because malloc(0) may return null, which would otherwise
    // be reported as bad_alloc. A failed allocation is still counted, because counting comes
    // first.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counters.guardDepth > 0)
        ++counters.allocations;

    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc needs the size to be a multiple of the alignment. Size 10 at alignment 16
    // gives (10 + 15) / 16 × 16 = 16, and size 0 becomes 1 and then also 16.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;

    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    // Deleting null is neither counted nor passed on, so frees counts only real blocks.
    if (p == nullptr)
        return;

    if (counters.guardDepth > 0)
        ++counters.frees;

    std::free (p);
}
} // namespace

AllocationGuard::AllocationGuard()
{
    if (counters.guardDepth++ == 0)
    {
        counters.allocations = 0;
        counters.frees = 0;
    }
}

AllocationGuard::~AllocationGuard()             { --counters.guardDepth; }
std::size_t AllocationGuard::allocations() const noexcept { return counters.allocations; }
std::size_t AllocationGuard::frees() const noexcept       { return counters.frees; }


void* operator new (std::size_t size)                                   { return allocate (size); }
void* operator new[] (std::size_t size)                                 { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)               { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)             { return allocateAligned (size, a); }

// The nothrow forms turn the bad_alloc thrown by allocate into nullptr.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept                                 { release (p); }
void operator delete[] (void* p) noexcept                               { release (p); }
// Sized and aligned deletes ignore their extra arguments, because blocks from malloc and from
// aligned_alloc are both returned with free.
void operator delete (void* p, std::size_t) noexcept                    { release (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { release (p); }
void operator delete (void* p, std::align_val_t) noexcept               { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept             { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept  { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept          { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept        { release (p); }
