// The engine's process and reset never touch the heap, whatever the
// switches (the drive quality and the tape sync among them), channel count
// and block length, bypassed, fading or not.

#include "EngineTestRig.h"
#include "tests/support/AllocationGuard.h"

#include <gtest/gtest.h>

TEST (EngineAllocation, NoSwitchCombinationAllocatesInProcess)
{
    for (const int channels : { 1, 2 })
    {
        EngineTestRig rig (48000.0, 256);
        rig.set ({ { "delay", 0.05f }, { "wow", 20.0f } }).prepare();
        rig.deck = { 0.5f, -1.0f };

        auto input = EngineTestRig::noise (256 * 3 + 17, 0.5f, channels);   // longer than the announced block

        for (int combination = 0; combination < 2 * 3 * 2 * 2 * 2 * 2 * 2 * 2; ++combination)
        {
            int bits = combination;
            const auto next = [&bits] (int choices) { const int value = bits % choices; bits /= choices; return (float) value; };
            rig.set ({ { "lfoEnabled", next (2) }, { "lfoTarget", next (3) }, { "lfoInvert", next (2) }, { "hold", next (2) },
                       { "reverbRange", next (2) }, { "reverbEnabled", next (2) }, { "driveQuality", next (2) },
                       { "delaySync", next (2) * 9.0f } });   // Free or "1/4"

            auto buffer = input;
            size_t allocations = 0;
            {
                AllocationGuard guard;

                // Bypassed every third block: switches both ways, settled and fading.
                rig.engine.setBypassed (combination % 3 == 1);
                rig.engine.process (buffer, rig.parameters, rig.deck);

                if (combination % 17 == 0)
                    rig.engine.reset (rig.parameters);

                allocations = guard.allocations() + guard.frees();
            }

            ASSERT_EQ (allocations, 0u) << channels << " channels, combination " << combination;
        }
    }
}
