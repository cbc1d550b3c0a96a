/*
 * Interposes fsync, linkat and rename: the test program defines them with C linkage, and each
 * records a line of text and then calls the next definition of its name, found once through dlsym
 * with RTLD_NEXT. The lines go to one list shared by all threads under a mutex, and only while a
 * FileSyncRecorder lives: its constructor clears the list and turns recording on, and its
 * destructor turns it off. replacedDurably reads a copy of that list and checks the order of one
 * replacement.
 */
#include "FileSyncRecorder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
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
    // readlink adds no terminating zero and can fail, so the returned length frames the text, and
    // a failure falls back to "fd N".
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
    // Looked up once, on the first call, since a function-local static is initialised only once.
    static const auto realFsync = next<int (*) (int)> ("fsync");
    // Recorded before the real call, so a call that fails is listed too.
    record ("fsync " + pathOf (fd));
    return realFsync (fd);
}

// A path as /proc/self/fd/N names a descriptor's file: that file's path.
static std::string resolved (const char* path)
{
    const std::string prefix = "/proc/self/fd/";
    const std::string text (path);
    // linkat may name its source as /proc/self/fd/N. std::stoi reads N, so "/proc/self/fd/7"
    // becomes the path of descriptor 7.
    return text.rfind (prefix, 0) == 0 ? pathOf (std::stoi (text.substr (prefix.size()))) : text;
}

extern "C" int linkat (int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto realLinkat = next<int (*) (int, const char*, int, const char*, int)> ("linkat");
    record ("link " + resolved (from) + " -> " + to);
    return realLinkat (fromFolder, from, toFolder, to, flags);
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

::testing::AssertionResult FileSyncRecorder::replacedDurably (const std::string& target, const std::string& folder) const
{
    const auto all = events();
    const auto endsWith = [] (const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare (text.size() - end.size(), end.size(), end) == 0;
    };
    const auto failure = [&all] (const char* what) {
        return ::testing::AssertionFailure() << what << " in " << ::testing::PrintToString (all);
    };

    const auto rename = std::find_if (all.begin(), all.end(), [&] (const std::string& e) {
        return e.rfind ("rename ", 0) == 0 && endsWith (e, " -> " + target);
    });

    if (rename == all.end())
        return failure ("no rename onto the target");

    // The name it was renamed from, and the file that name was linked from
    // when it was made without one.
    auto placed = rename;
    // 7 is the length of "rename ", so this takes the text before " -> ".
    auto file = rename->substr (7, rename->find (" -> ") - 7);
    // Only links made before the rename count.
    const auto link = std::find_if (all.begin(), rename, [&] (const std::string& e) {
        return e.rfind ("link ", 0) == 0 && endsWith (e, " -> " + file);
    });

    if (link != rename)
    {
        placed = link;
        // 5 is the length of "link ".
        file = link->substr (5, link->find (" -> ") - 5);
    }

    // The fsync must come before placed: before the link when there was one, and otherwise before
    // the rename.
    if (std::find (all.begin(), placed, "fsync " + file) == placed)
        return failure ("the file was not flushed before it was put in place");

    if (std::find (rename, all.end(), "fsync " + folder) == all.end())
        return failure ("the folder was not flushed after the rename");

    return ::testing::AssertionSuccess();
}
