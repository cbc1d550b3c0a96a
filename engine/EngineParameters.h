#pragma once

// One block's snapshot of everything the audio engine reads: the 21 engine
// parameters in their own units plus the two live deck values. It is filled
// once at the start of each block, so no parameter changes inside a block.
struct EngineParameters
{
    float delay = 4.0f;          // seconds at 7.5 ips
    float feedback = 0.72f;
    float mix = 0.5f;
    float tone = 6500.0f;        // Hz
    float drive = 0.2f;
    float wow = 3.0f;            // ms
    float rate = 0.18f;          // Hz
    float flutter = 0.15f;
    bool lfoEnabled = true;
    int lfoTarget = 1;           // 0 left, 1 both, 2 right
    bool lfoInvert = false;
    float tapeSpeed = 7.5f;      // ips
    bool hold = false;
    float reverbInput = 0.65f;
    int reverbRange = 1;         // 0 short, 1 long
    float reverbSize = 0.45f;
    float reverbDamping = 0.5f;
    float reverbPreDelay = 25.0f; // ms
    float reverbMix = 0.2f;
    bool reverbEnabled = true;
    float reverbLevel = 0.0f;    // dB

    float tapeBrakeAmount = 0.0f;  // 0..1
    float tapePluckTarget = 0.0f;  // -1..1
};

// How the engine interprets the raw atomics of switch and choice parameters.
inline bool isSwitchOn (float rawValue) noexcept  { return rawValue >= 0.5f; }
inline int choiceIndex (float rawValue) noexcept  { return (int) (rawValue + (rawValue >= 0.0f ? 0.5f : -0.5f)); }
