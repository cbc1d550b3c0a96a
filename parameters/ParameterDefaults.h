#pragma once

// The default value of every parameter in its own units: the one table the
// parameter layout and the engine's starting and fallback values are built
// from. Switches are on or off, choices are their index.
namespace ParameterDefaults
{
    inline constexpr float delay          = 4.0f;      // seconds at 7.5 ips
    inline constexpr float feedback       = 0.72f;
    inline constexpr float mix            = 0.5f;
    inline constexpr float tone           = 6500.0f;   // Hz
    inline constexpr float drive          = 0.2f;
    inline constexpr float wow            = 3.0f;      // ms
    inline constexpr float rate           = 0.18f;     // Hz
    inline constexpr float flutter        = 0.15f;
    inline constexpr bool  lfoEnabled     = true;
    inline constexpr int   lfoTarget      = 1;         // 0 Left, 1 Both, 2 Right
    inline constexpr bool  lfoInvert      = false;
    inline constexpr float tapeSpeed      = 7.5f;      // ips
    inline constexpr bool  hold           = false;
    inline constexpr int   delayMode      = 1;         // 0 Short, 1 Long
    inline constexpr float reverbInput    = 0.65f;
    inline constexpr int   reverbRange    = 1;         // 0 Short, 1 Long
    inline constexpr float reverbSize     = 0.45f;
    inline constexpr float reverbDamping  = 0.5f;
    inline constexpr float reverbPreDelay = 25.0f;     // ms
    inline constexpr float reverbMix      = 0.2f;
    inline constexpr bool  reverbEnabled  = true;
    inline constexpr float reverbLevel    = 0.0f;      // dB
    inline constexpr int   delaySync      = 0;         // "Free" (TapeSync.h)
    inline constexpr int   driveQuality   = 0;         // 0 Standard, 1 HQ
}
