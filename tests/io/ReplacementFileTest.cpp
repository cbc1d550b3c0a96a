// Files replaced whole: what may stand in the way, writers killed halfway,
// full and read-only disks. Every case ends with the target either whole
// and old or whole and new, and no temporary file beside it.

#include "io/AtomicFile.h"
#include "io/ReplacementFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

mode_t kindAt (const juce::File& file)
{
    struct stat status = {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

bool makeSocketAt (const juce::File& file)
{
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, file.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    const bool bound = ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    ::close (fd);
    return bound;
}

// Runs in a forked child: from now on the child sees no /proc, as in a
// container without it, so a replacement can only be made under its hidden
// name. False when the child may not mount.
bool hideProc()
{
    return ::unshare (CLONE_NEWNS) == 0 && ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount ("none", "/proc", "tmpfs", 0, nullptr) == 0;
}

// A writer in a child process: it starts replacing `target`, writes half
// of its text, reports on `ready` and waits for a byte on `proceed`; when
// one comes it writes the rest and puts the file in place. Exit 0 when that
// worked, 77 when /proc could not be hidden.
[[noreturn]] void writeInChild (const juce::File& target, bool withoutProc, int ready, int proceed)
{
    if (withoutProc && ! hideProc())
        ::_exit (77);

    ReplacementFile replacement (target);

    if (replacement.create().failed())
        ::_exit (1);

    auto stream = replacement.createStream();
    stream->writeText ("from the child, ", false, false, nullptr);
    stream->flush();
    [[maybe_unused]] const auto told = ::write (ready, "r", 1);

    char go = 0;

    if (::read (proceed, &go, 1) != 1)
        ::_exit (2);

    stream->writeText ("whole", false, false, nullptr);
    stream.reset();
    ::_exit (replacement.putInPlace().wasOk() ? 0 : 3);
}

class ReplacementFileTest : public ::testing::Test
{
protected:
    juce::File folder() const { return juce::File (temporary.path().string()); }
    juce::File target() const { return folder().getChildFile ("panel.conf"); }

    // Every name in the folder, hidden ones and links to nothing included,
    // sorted.
    juce::StringArray namesInFolder() const
    {
        juce::StringArray names;

        for (const auto& entry : std::filesystem::directory_iterator (temporary.path()))
            names.add (entry.path().filename().string());

        names.sort (false);
        return names;
    }

    // A writer in a child process, stopped halfway until `release` or the
    // object goes.
    struct ChildWriter
    {
        pid_t pid = -1;
        int ready[2] { -1, -1 };
        int proceed[2] { -1, -1 };

        ChildWriter (const juce::File& file, bool withoutProc)
        {
            if (::pipe (ready) != 0 || ::pipe (proceed) != 0)
                return;

            pid = ::fork();

            if (pid == 0)
                writeInChild (file, withoutProc, ready[1], proceed[0]);
        }

        ~ChildWriter()
        {
            if (pid > 0)
            {
                ::kill (pid, SIGKILL);
                ::waitpid (pid, nullptr, 0);
            }

            for (const int fd : { ready[0], ready[1], proceed[0], proceed[1] })
                ::close (fd);
        }

        // True once it has written half; false when it ended first (its
        // exit status then in `status`).
        bool waitUntilHalfway (int& status)
        {
            char byte = 0;
            ::close (ready[1]);
            ready[1] = -1;

            if (::read (ready[0], &byte, 1) == 1)
                return true;

            ::waitpid (pid, &status, 0);
            pid = -1;
            return false;
        }

        void kill()
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
            pid = -1;
        }

        // Lets it finish; its exit status.
        int release()
        {
            [[maybe_unused]] const auto sent = ::write (proceed[1], "g", 1);
            int status = 0;
            ::waitpid (pid, &status, 0);
            pid = -1;
            return status;
        }
    };

    TemporaryFolder temporary { "ombrevane-replacement" };
};
} // namespace

TEST_F (ReplacementFileTest, OnlyAFileALinkOrAnEmptyFolderIsReplaced)
{
    const auto elsewhere = folder().getChildFile ("elsewhere.conf");

    const struct
    {
        const char* what;
        std::function<bool (const juce::File&)> make;
        const char* refusal; // null: replaced
    } cases[] = {
        { "nothing", [] (const juce::File&) { return true; }, nullptr },
        { "a file", [] (const juce::File& f) { return f.replaceWithText ("old"); }, nullptr },
        { "a link to a file", [&] (const juce::File& f) { return elsewhere.replaceWithText ("linked") && elsewhere.createSymbolicLink (f, true); }, nullptr },
        { "a link to nothing", [] (const juce::File& f) { return juce::File ("/nonexistent/file").createSymbolicLink (f, true); }, nullptr },
        { "a link to a folder", [&] (const juce::File& f) { return elsewhere.createDirectory().wasOk() && elsewhere.createSymbolicLink (f, true); }, nullptr },
        { "an empty folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); }, nullptr },
        { "a folder with a file", [] (const juce::File& f) { return f.createDirectory().wasOk() && f.getChildFile ("kept").replaceWithText ("kept"); }, "is a folder" },
        { "a FIFO", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0; }, "is not a regular file but a FIFO" },
        { "a socket", [] (const juce::File& f) { return makeSocketAt (f); }, "is not a regular file but a socket" },
        { "a device", [] (const juce::File& f) { return ::mknod (f.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0; },
          "is not a regular file but a device" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::filesystem::remove_all (target().getFullPathName().toStdString());
        std::filesystem::remove_all (elsewhere.getFullPathName().toStdString());

        if (! c.make (target()))
        {
            // Only a device needs a right (CAP_MKNOD) that a test may lack.
            ASSERT_EQ (std::string (c.what), "a device") << std::strerror (errno);
            std::cout << "[ SKIPPED  ] " << c.what << ": " << std::strerror (errno) << "\n";
            continue;
        }

        const auto kindBefore = kindAt (target());
        const auto result = AtomicFile::replaceWithData (target(), bytesOf ("new"));

        if (c.refusal == nullptr)
        {
            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_EQ (kindAt (target()), (mode_t) S_IFREG);
            EXPECT_EQ (target().loadFileAsString(), "new");
        }
        else
        {
            EXPECT_TRUE (result.getErrorMessage().contains (target().getFullPathName() + " " + c.refusal)) << result.getErrorMessage();
            EXPECT_EQ (kindAt (target()), kindBefore) << "the target is as it was";
        }

        // What a link points to is never written.
        if (elsewhere.existsAsFile())
            EXPECT_EQ (elsewhere.loadFileAsString(), "linked");
        else if (elsewhere.isDirectory())
            EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

        EXPECT_EQ (namesInFolder().size(), elsewhere.exists() ? 2 : 1) << namesInFolder().joinIntoString (", ");
    }
}

TEST_F (ReplacementFileTest, TheNewFileKeepsThePermissionsAndOwnerOfTheOld)
{
    for (const mode_t mode : { 0600, 0640, 0444 })
    {
        SCOPED_TRACE (mode);
        ASSERT_TRUE (target().replaceWithText ("old"));
        ASSERT_EQ (::chmod (target().getFullPathName().toRawUTF8(), mode), 0);

        ASSERT_TRUE (AtomicFile::replaceWithData (target(), bytesOf ("new")).wasOk());

        struct stat status = {};
        ASSERT_EQ (::stat (target().getFullPathName().toRawUTF8(), &status), 0);
        EXPECT_EQ (status.st_mode & 0777, mode);
        EXPECT_EQ (target().loadFileAsString(), "new");
        ASSERT_EQ (::chmod (target().getFullPathName().toRawUTF8(), 0644), 0);
    }

    // Root writing over someone else's file leaves it theirs.
    if (::geteuid() == 0)
    {
        ASSERT_EQ (::chown (target().getFullPathName().toRawUTF8(), 4321, 4322), 0);
        ASSERT_TRUE (AtomicFile::replaceWithData (target(), bytesOf ("root's")).wasOk());

        struct stat status = {};
        ASSERT_EQ (::stat (target().getFullPathName().toRawUTF8(), &status), 0);
        EXPECT_EQ (status.st_uid, (uid_t) 4321);
        EXPECT_EQ (status.st_gid, (gid_t) 4322);
    }
}

// A writer killed by SIGKILL halfway: made without a name, its file dies
// with it; where it needs a hidden name from the start, the next write of
// the same target removes what it left.
TEST_F (ReplacementFileTest, AWriterKilledHalfwayLeavesNothingOrWhatTheNextWriteRemoves)
{
    const struct
    {
        const char* what;
        bool withoutProc;
        int leftBehind;
    } cases[] = {
        { "unnamed", false, 0 },
        { "hidden name (no /proc)", true, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (target().replaceWithText ("old"));

        {
            ChildWriter writer (target(), c.withoutProc);
            int status = 0;

            if (! writer.waitUntilHalfway (status))
            {
                ASSERT_EQ (WEXITSTATUS (status), 77) << "the child writer failed";
                std::cout << "[ SKIPPED  ] " << c.what << ": this test may not mount\n";
                continue;
            }

            writer.kill();
        }

        EXPECT_EQ (target().loadFileAsString(), "old");
        EXPECT_EQ (namesInFolder().size(), 1 + c.leftBehind) << namesInFolder().joinIntoString (", ");

        ASSERT_TRUE (AtomicFile::replaceWithData (target(), bytesOf ("next")).wasOk());
        EXPECT_EQ (target().loadFileAsString(), "next");
        EXPECT_EQ (namesInFolder().joinIntoString (", "), "panel.conf");
    }
}

// A hidden file that a running writer holds is its own: another write of
// the same target leaves it alone, and the first writer still finishes.
TEST_F (ReplacementFileTest, AnotherWriteNeverRemovesAFileThatIsStillBeingWritten)
{
    ASSERT_TRUE (target().replaceWithText ("old"));
    ChildWriter writer (target(), true);
    int status = 0;

    if (! writer.waitUntilHalfway (status))
    {
        ASSERT_EQ (WEXITSTATUS (status), 77) << "the child writer failed";
        GTEST_SKIP() << "this test may not mount, so every replacement here is unnamed";
    }

    ASSERT_TRUE (AtomicFile::replaceWithData (target(), bytesOf ("meanwhile")).wasOk());
    EXPECT_EQ (target().loadFileAsString(), "meanwhile");
    EXPECT_EQ (namesInFolder().size(), 2) << "the running writer's file is still there";

    const int finished = writer.release();
    ASSERT_TRUE (WIFEXITED (finished));
    EXPECT_EQ (WEXITSTATUS (finished), 0);
    EXPECT_EQ (target().loadFileAsString(), "from the child, whole");
    EXPECT_EQ (namesInFolder().joinIntoString (", "), "panel.conf");
}

TEST_F (ReplacementFileTest, AFullOrReadOnlyDiskLeavesThePreviousFileWholeAndSaysWhy)
{
    const auto disk = std::filesystem::path (folder().getFullPathName().toStdString()) / "disk";
    const auto file = juce::File (disk.string()).getChildFile ("Ombrevane.settings");
    const auto bigger = bytesOf (juce::String::repeatedString ("new settings ", 2000));

    for (const auto& c : diskRefusals)
    {
        SCOPED_TRACE (c.what);
        SmallFileSystem small (disk, 256 * 1024);

        if (! small.mounted())
            GTEST_SKIP() << small.whyNot();

        ASSERT_TRUE (file.replaceWithText ("old settings"));
        (small.*c.bringAbout)();

        const auto result = AtomicFile::replaceWithData (file, bigger);
        EXPECT_TRUE (result.getErrorMessage().contains (c.systemReason)) << result.getErrorMessage();
        EXPECT_EQ (file.loadFileAsString(), "old settings");

        for (const auto& entry : std::filesystem::directory_iterator (disk))
            EXPECT_FALSE (entry.path().string().find (".partial") != std::string::npos) << entry.path();
    }

    // A file-size limit stops a write short as a full disk does.
    std::filesystem::remove (disk);
    ASSERT_TRUE (target().replaceWithText ("old settings"));
    juce::Result limited = juce::Result::ok();
    {
        FileSizeLimit limit (1024);
        limited = AtomicFile::replaceWithData (target(), bigger);
    }
    EXPECT_TRUE (limited.getErrorMessage().contains ("File too large")) << limited.getErrorMessage();
    EXPECT_EQ (target().loadFileAsString(), "old settings");
    EXPECT_EQ (namesInFolder().joinIntoString (", "), "panel.conf");
}
