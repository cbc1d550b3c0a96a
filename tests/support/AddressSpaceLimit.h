#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

// Caps the process's address space so that large allocations fail for real,
// the way they would on a machine that is out of memory.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit (long long headroomBytes)
    {
        getrlimit (RLIMIT_AS, &previous);
        struct rlimit limited = previous;
        limited.rlim_cur = (rlim_t) (currentVirtualSize() + headroomBytes);
        setrlimit (RLIMIT_AS, &limited);
    }

    ~AddressSpaceLimit() { setrlimit (RLIMIT_AS, &previous); }

private:
    static long long currentVirtualSize()
    {
        std::ifstream statm ("/proc/self/statm");
        long long pages = 0;
        statm >> pages;
        return pages * (long long) sysconf (_SC_PAGESIZE);
    }

    struct rlimit previous {};
};
