/*
 * Glides a block's settings in from where the previous ones stood. setTarget snapshots the
 * settings at the current position as the glide's start and restarts it towards the new target.
 * nextFrame steps one frame and asks settingsAt, which blends each gliding field in a straight
 * line by position / length. When the "HQ" saturators switch on, a warm-up is put in front of the
 * glide, and their share stays at its starting value until it ends. start must run first; it makes
 * the next setTarget take its settings at once.
 */
#include "engine/SettingsGlide.h"
#include "engine/OversampledSaturators.h"

#include <algorithm>
#include <cmath>

namespace
{
using StageSettings = EngineLoop::StageSettings;

// Straight-line blend: t = 0 gives a, t = 1 gives b; between (2, 4, 0.25) = 2.5.
float between (float a, float b, float t) noexcept
{
    return a + (b - a) * t;
}

// True when the two differ in anything a glide carries.
bool differ (const StageSettings& a, const StageSettings& b) noexcept
{
    const auto& ta = a.tape;
    const auto& tb = b.tape;
    const auto& sa = a.spring;
    const auto& sb = b.spring;

    // Exact comparisons: any change in one of these fields, however small, starts a new glide.
    return ta.wet != tb.wet || ta.dry != tb.dry || ta.feedbackGain != tb.feedbackGain || ta.inputGain != tb.inputGain
        || ta.preGain != tb.preGain || ta.saturationNorm != tb.saturationNorm || ta.toneCoefficient != tb.toneCoefficient
        || ta.wowDepth != tb.wowDepth || ta.lfoDepth != tb.lfoDepth || ta.oversampled != tb.oversampled
        || ta.hqShare != tb.hqShare || sa.exciteGain != sb.exciteGain || sa.exciteCoefficient != sb.exciteCoefficient
        || sa.springFeedback != sb.springFeedback || sa.dampCoefficient != sb.dampCoefficient || sa.enabled != sb.enabled
        || sa.tankInput != sb.tankInput || sa.levelGain != sb.levelGain || sa.wet != sb.wet || sa.dry != sb.dry;
}
} // namespace

void SettingsGlide::start (double sampleRate) noexcept
{
    // At least one frame, so a glide always has a length; 0.02 s at 48000 Hz gives 960 frames.
    framesPerGlide = std::max (1, (int) std::lround (glideSeconds * sampleRate));
    position = length = warmUpFrames = 0;
    startsOversampling = false;
    starting = true;
}

void SettingsGlide::setTarget (const StageSettings& settings) noexcept
{
    if (starting || ! differ (settings, to))
    {
        // What a glide carries is unchanged: the rest takes force at once,
        // and a running glide goes on towards the same values.
        to = settings;
        starting = false;
        return;
    }

    // Warm-up frames not yet played, carried into the new glide when the target still oversamples,
    // so a retarget does not cut the warm-up short.
    const int warmUpLeft = std::max (0, warmUpFrames - position);
    // Starting from the blended settings in force, not the old target, keeps a retarget mid-glide
    // free of a step.
    from = settingsAt (position);
    to = settings;
    position = 0;

    if (! from.tape.oversampled && to.tape.oversampled)
    {
        warmUpFrames = OversampledSaturators::settlingFrames;
        startsOversampling = true;
    }
    else
    {
        warmUpFrames = to.tape.oversampled ? warmUpLeft : 0;
    }

    // Example: switching HQ on gives length = settlingFrames + framesPerGlide, and the plain blend
    // also spans that whole length.
    length = warmUpFrames + framesPerGlide;
}

SettingsGlide::StageSettings SettingsGlide::nextFrame() noexcept
{
    startsOversampling = false;
    // Held at length, so once a glide ends every later frame returns the target exactly.
    position = std::min (position + 1, length);
    return settingsAt (position);
}

float SettingsGlide::hqShareAt (int frame) const noexcept
{
    // A side without oversampling counts as share 0, so switching HQ on fades its share up from 0
    // and switching it off fades it down.
    const float a = from.tape.oversampled ? from.tape.hqShare : 0.0f;
    const float b = to.tape.oversampled ? to.tape.hqShare : 0.0f;

    if (frame <= warmUpFrames)
        return a;

    // With warm-up 100 and length 1060, frame 580 gives (580 - 100) / 960 = 0.5.
    return between (a, b, (float) (frame - warmUpFrames) / (float) (length - warmUpFrames));
}

SettingsGlide::StageSettings SettingsGlide::settingsAt (int frame) const noexcept
{
    if (frame >= length)
        return to;

    if (frame <= 0)
        return from;

    // t runs over the whole length, warm-up included, so the other fields already move while the
    // HQ share waits.
    const float t = (float) frame / (float) length;
    StageSettings s = to;
    auto& tape = s.tape;
    auto& spring = s.spring;
    const auto& a = from.tape;
    const auto& b = to.tape;
    const auto& sa = from.spring;
    const auto& sb = to.spring;

    tape.wet = between (a.wet, b.wet, t);
    tape.dry = between (a.dry, b.dry, t);
    tape.feedbackGain = between (a.feedbackGain, b.feedbackGain, t);
    tape.inputGain = between (a.inputGain, b.inputGain, t);
    tape.preGain = between (a.preGain, b.preGain, t);
    tape.saturationNorm = between (a.saturationNorm, b.saturationNorm, t);
    tape.toneCoefficient = between (a.toneCoefficient, b.toneCoefficient, t);
    tape.wowDepth = between (a.wowDepth, b.wowDepth, t);
    tape.lfoDepth = between (a.lfoDepth, b.lfoDepth, t);
    // Oversampling stays on for the whole glide if either end uses it, so there is an "HQ" output
    // to crossfade.
    tape.oversampled = a.oversampled || b.oversampled;
    tape.hqShare = hqShareAt (frame);

    spring.exciteGain = between (sa.exciteGain, sb.exciteGain, t);
    spring.exciteCoefficient = between (sa.exciteCoefficient, sb.exciteCoefficient, t);
    spring.springFeedback = between (sa.springFeedback, sb.springFeedback, t);
    spring.dampCoefficient = between (sa.dampCoefficient, sb.dampCoefficient, t);
    spring.enabled = sa.enabled || sb.enabled;
    // A disabled side counts as tank input 0, so switching the power fades the springs' input
    // instead of cutting it.
    spring.tankInput = between (sa.enabled ? sa.tankInput : 0.0f, sb.enabled ? sb.tankInput : 0.0f, t);
    spring.levelGain = between (sa.levelGain, sb.levelGain, t);
    spring.wet = between (sa.wet, sb.wet, t);
    spring.dry = between (sa.dry, sb.dry, t);
    return s;
}
