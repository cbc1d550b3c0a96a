#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <map>
#include <memory>
#include <string>

// The built LV2 plug-in driven through lilv itself, as LV2 hosts such as
// jalv and Ardour drive it, for what JUCE's LV2 host never does: it
// activates an instance again after deactivating it (JUCE's host makes a new
// instance at every prepare), and its view of the parameters starts from
// nothing and holds only what the plug-in announced in its output (JUCE's
// host starts from the defaults in the description). It uses the lilv that
// JUCE's LV2 hosting is built with.
class Lv2DirectHost
{
public:
    // Loads the built bundle and instantiates the plug-in, stereo, for
    // blocks of up to `maxBlock` frames. isReady() says whether it worked.
    Lv2DirectHost (double sampleRate, int maxBlock);
    ~Lv2DirectHost();

    bool isReady() const;

    void activate();
    void deactivate();

    // Sets a parameter by its ID (the end of its URI), in its own units, with
    // a patch:Set message in the next block's input, as a host's control does.
    void setParameter (const std::string& id, float value);

    // Runs stereo audio through in blocks of at most the announced size, in
    // place, and collects the values the plug-in announces.
    void process (juce::AudioBuffer<float>& audio);

    // The parameter values the plug-in announced (patch:Set in its output),
    // by parameter ID, since construction or the last clear.
    const std::map<std::string, float>& announcedValues() const;
    void clearAnnouncedValues();

    // Every parameter's default as the plug-in's description gives it, by ID.
    std::map<std::string, float> describedDefaults() const;

    // The instance's state as a host saves it (lilv's snapshot, through the
    // plug-in's state interface), and a restore of such a state.
    struct State;
    std::shared_ptr<State> saveState();
    void restoreState (const State& state);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
