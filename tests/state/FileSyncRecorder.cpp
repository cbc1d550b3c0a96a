#include "FileSyncRecorder.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <mutex>

namespace
{
std::mutex eventsLock;
bool recording = false;
std::vector<std::string> recorded;

void record (const std::string& event)
{
    const std::lock_guard<std::mutex> lock (eventsLock);

    if (recording)
        recorded.push_back (event);
}

std::string pathOf (int fd)
{
    char path[PATH_MAX] {};
    const auto length = readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), path, sizeof (path) - 1);
    return length > 0 ? std::string (path, (size_t) length) : "fd " + std::to_string (fd);
}

template <typename Function>
Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}
} // namespace

extern "C" int fsync (int fd)
{
    static const auto realFsync = next<int (*) (int)> ("fsync");
    record ("fsync " + pathOf (fd));
    return realFsync (fd);
}

extern "C" int rename (const char* from, const char* to)
{
    static const auto realRename = next<int (*) (const char*, const char*)> ("rename");
    record ("rename " + std::string (from) + " -> " + to);
    return realRename (from, to);
}

FileSyncRecorder::FileSyncRecorder()
{
    const std::lock_guard<std::mutex> lock (eventsLock);
    recorded.clear();
    recording = true;
}

FileSyncRecorder::~FileSyncRecorder()
{
    const std::lock_guard<std::mutex> lock (eventsLock);
    recording = false;
}

std::vector<std::string> FileSyncRecorder::events() const
{
    const std::lock_guard<std::mutex> lock (eventsLock);
    return recorded;
}
