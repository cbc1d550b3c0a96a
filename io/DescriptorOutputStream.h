#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// A buffered output stream into an open file descriptor that it does not
// own. It can go back and write again (a WAV writer goes back to its header
// at the end). The first failure (a full disk, a file-size limit, an I/O
// error) is kept in the Status it was given, and every write and move after
// it fails, so a caller that lets a writer own the stream still learns of
// it when the writer is gone.
class DescriptorOutputStream : public juce::OutputStream
{
public:
    struct Status
    {
        int error = 0;      // the errno of the first failure; 0 while none
        int64_t length = 0; // the length of the file as written so far
    };

    // `status` must outlive the stream.
    DescriptorOutputStream (int descriptor, Status& status);
    ~DescriptorOutputStream() override; // writes what is still buffered

    void flush() override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;
    bool write (const void* data, size_t numBytes) override;

private:
    bool writeAt (int64_t offset, const char* data, size_t numBytes);
    bool writeBuffered();

    static constexpr size_t bufferSize = 1 << 16;

    const int descriptor;
    Status& status;
    juce::HeapBlock<char> buffer { bufferSize };
    size_t buffered = 0;
    int64_t bufferOffset = 0; // where the buffered bytes go in the file

    JUCE_DECLARE_NON_COPYABLE (DescriptorOutputStream)
};
