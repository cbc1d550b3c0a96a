#include "io/SmallFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor when the read is over, whichever way it ends.
struct Descriptor
{
    explicit Descriptor (int descriptor) noexcept : fd (descriptor) {}
    ~Descriptor() { if (fd >= 0) ::close (fd); }

    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    const int fd;
};

// Reads to the end of the file, but never more than `limit` + 1 bytes: one
// byte more than allowed tells a file that grew past the limit. Returns
// false on a read error.
bool readToEnd (int fd, size_t limit, juce::MemoryOutputStream& out)
{
    char chunk[16384];

    while (out.getDataSize() <= limit)
    {
        const size_t wanted = juce::jmin (sizeof (chunk), limit + 1 - out.getDataSize());
        const ssize_t n = ::read (fd, chunk, wanted);

        if (n < 0 && errno == EINTR)
            continue;

        if (n < 0)
            return false;

        if (n == 0)
            break;

        out.write (chunk, (size_t) n);
    }

    return true;
}
} // namespace

namespace SmallFileReader
{
Outcome read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& data)
{
    // Non-blocking, so that opening a FIFO without a writer returns at once
    // and the type check below can refuse it. A regular file ignores the flag.
    const Descriptor descriptor (::open (file.getFullPathName().toRawUTF8(),
                                         O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));

    if (descriptor.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Outcome::missing : Outcome::unreadable;

    struct stat status {};

    if (::fstat (descriptor.fd, &status) != 0)
        return Outcome::unreadable;

    if (! S_ISREG (status.st_mode))
        return Outcome::notRegularFile;

    if (status.st_size < 0 || (unsigned long long) status.st_size > maximumBytes)
        return Outcome::tooLarge;

    juce::MemoryOutputStream contents ((size_t) status.st_size + 1);

    if (! readToEnd (descriptor.fd, maximumBytes, contents))
        return Outcome::unreadable;

    if (contents.getDataSize() > maximumBytes)
        return Outcome::tooLarge;

    data.replaceAll (contents.getData(), contents.getDataSize());
    return Outcome::read;
}
}
