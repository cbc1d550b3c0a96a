#pragma once

// Parameter IDs, in host index order. Every other file names parameters
// through these.
namespace ParameterIds
{
    inline constexpr const char* delay          = "delay";
    inline constexpr const char* feedback       = "feedback";
    inline constexpr const char* mix            = "mix";
    inline constexpr const char* tone           = "tone";
    inline constexpr const char* drive          = "drive";
    inline constexpr const char* wow            = "wow";
    inline constexpr const char* rate           = "rate";
    inline constexpr const char* flutter        = "flutter";
    inline constexpr const char* lfoEnabled     = "lfoEnabled";
    inline constexpr const char* lfoTarget      = "lfoTarget";
    inline constexpr const char* lfoInvert      = "lfoInvert";
    inline constexpr const char* tapeSpeed      = "tapeSpeed";
    inline constexpr const char* hold           = "hold";
    inline constexpr const char* delayMode      = "delayMode";
    inline constexpr const char* reverbInput    = "reverbInput";
    inline constexpr const char* reverbRange    = "reverbRange";
    inline constexpr const char* reverbSize     = "reverbSize";
    inline constexpr const char* reverbDamping  = "reverbDamping";
    inline constexpr const char* reverbPreDelay = "reverbPreDelay";
    inline constexpr const char* reverbMix      = "reverbMix";
    inline constexpr const char* reverbEnabled  = "reverbEnabled";
    inline constexpr const char* reverbLevel    = "reverbLevel";
    inline constexpr const char* delaySync      = "delaySync";
    inline constexpr const char* driveQuality   = "driveQuality";

    // The version hint of the parameters the product was first released
    // with; each parameter added later carries the hint of its own release.
    inline constexpr int versionHint = 1;
    inline constexpr int delaySyncVersionHint = 2;
    inline constexpr int driveQualityVersionHint = 2;
}
