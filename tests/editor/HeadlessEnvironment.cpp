// The editor tests only ever draw components into images. Keeping the test
// process away from any X server makes the pictures independent of whatever
// display is around, and a server going away mid-run cannot end the run.

#include "tools/snapshot/OffscreenDisplay.h"

#include <gtest/gtest.h>

namespace
{
class HeadlessEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { OffscreenDisplay::detachFromAnyDisplay(); }
};

[[maybe_unused]] auto* const headlessEnvironment = ::testing::AddGlobalTestEnvironment (new HeadlessEnvironment);
} // namespace
