/*
 * Wraps a file descriptor in a buffered juce output stream that writes with pwrite at offsets it
 * tracks itself, not at the descriptor's own position. Bytes gather in the buffer until the next
 * write would overflow it, then go out at bufferOffset; the destructor sends whatever remains. The
 * first error sticks in the shared Status and stops every later write, and Status.length records
 * the furthest byte written.
 */
#include "io/DescriptorOutputStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

DescriptorOutputStream::DescriptorOutputStream (int fd, Status& writeStatus)
    : descriptor (fd),
      status (writeStatus)
{
}

DescriptorOutputStream::~DescriptorOutputStream()
{
    writeBuffered();
}

bool DescriptorOutputStream::writeAt (int64_t offset, const char* data, size_t numBytes)
{
    while (numBytes > 0 && status.error == 0)
    {
        const ssize_t written = ::pwrite (descriptor, data, numBytes, (off_t) offset);

        // An interrupted call has written nothing and is simply retried.
        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            // A write that takes nothing without saying why is a full disk.
            status.error = written < 0 ? errno : ENOSPC;
            break;
        }

        data += written;
        offset += written;
        numBytes -= (size_t) written;
        // The length keeps the furthest byte written, so rewriting earlier bytes after setPosition
        // never shrinks it.
        status.length = std::max (status.length, offset);
    }

    return status.error == 0;
}

bool DescriptorOutputStream::writeBuffered()
{
    const bool written = writeAt (bufferOffset, buffer.get(), buffered);
    bufferOffset += (int64_t) buffered;
    buffered = 0;
    return written;
}

void DescriptorOutputStream::flush()
{
    writeBuffered();
}

juce::int64 DescriptorOutputStream::getPosition()
{
    return bufferOffset + (juce::int64) buffered;
}

bool DescriptorOutputStream::setPosition (juce::int64 newPosition)
{
    // Buffered bytes belong to the old position, so they go out before the position moves.
    if (! writeBuffered() || newPosition < 0)
        return false;

    bufferOffset = newPosition;
    return true;
}

bool DescriptorOutputStream::write (const void* data, size_t numBytes)
{
    if (status.error != 0)
        return false;

    if (buffered + numBytes <= bufferSize)
    {
        std::memcpy (buffer.get() + buffered, data, numBytes);
        buffered += numBytes;
        return true;
    }

    if (! writeBuffered())
        return false;

    // Data at least a buffer long bypasses the buffer and goes straight to the descriptor.
    if (numBytes >= bufferSize)
    {
        const bool written = writeAt (bufferOffset, static_cast<const char*> (data), numBytes);
        bufferOffset += (int64_t) numBytes;
        return written;
    }

    std::memcpy (buffer.get(), data, numBytes);
    buffered = numBytes;
    return true;
}
