/*
 * Runs a JACK client that plays a sine tone on one output and records two inputs into buffers
 * allocated before activation. After the constructor activates the client, the process callback
 * alone writes the buffers and the phase. Test threads read through recordedFrames, which the
 * callback publishes only after copying samples. A restart is a handshake: the test thread raises
 * restartRequested and waits until the callback resets the count and clears the flag.
 */
#include "JackProbe.h"

#include "../support/Polling.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>

JackProbe::JackProbe (const std::string& serverName, float toneFrequency, float toneAmplitude, double maxRecordSeconds)
    : amplitude (toneAmplitude)
{
    jack_status_t status {};
    auto options = (jack_options_t) (JackNoStartServer | JackServerName | JackUseExactName);
    client = jack_client_open (clientName, options, &status, serverName.c_str());

    if (client == nullptr)
        throw std::runtime_error ("cannot open the probe's JACK client on server " + serverName);

    rate = (int) jack_get_sample_rate (client);
    // Radians per frame: a 1000 Hz tone at 48000 Hz advances 2π/48, about 0.131.
    phaseIncrement = 2.0 * M_PI * toneFrequency / rate;

    // Sized here so the callback never allocates; 40 s at 48000 Hz gives 1,920,000 frames per
    // channel.
    const auto capacity = (size_t) std::ceil (maxRecordSeconds * rate);
    for (auto& recording : recordings)
        recording.assign (capacity, 0.0f);

    toneOutput = jack_port_register (client, "tone", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    recordInputs[0] = jack_port_register (client, "record_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    recordInputs[1] = jack_port_register (client, "record_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);

    if (toneOutput == nullptr || recordInputs[0] == nullptr || recordInputs[1] == nullptr
        || jack_set_process_callback (client, processCallback, this) != 0
        || jack_activate (client) != 0)
    {
        // The destructor does not run when the constructor throws, so the client is closed here.
        jack_client_close (client);
        throw std::runtime_error ("cannot set up the probe's JACK ports");
    }
}

JackProbe::~JackProbe()
{
    jack_deactivate (client);
    jack_client_close (client);
}

bool JackProbe::portExists (const std::string& fullName) const
{
    return jack_port_by_name (client, fullName.c_str()) != nullptr;
}

bool JackProbe::connect (const std::string& source, const std::string& destination)
{
    const int result = jack_connect (client, source.c_str(), destination.c_str());
    // EEXIST means the pair is already connected, which counts as success.
    return result == 0 || result == EEXIST;
}

bool JackProbe::isConnected (const std::string& portName, const std::string& otherPortName) const
{
    auto* port = jack_port_by_name (client, portName.c_str());
    return port != nullptr && jack_port_connected_to (port, otherPortName.c_str()) != 0;
}

void JackProbe::restartRecording()
{
    restartRequested.store (true, std::memory_order_release);
    waitUntil ([this] { return ! restartRequested.load (std::memory_order_acquire); }, std::chrono::seconds (20));
}

bool JackProbe::waitForRecordedFrames (int frames, std::chrono::milliseconds timeout) const
{
    // A count beyond capacity can never be reached, so this fails at once instead of waiting out
    // the timeout.
    if ((size_t) frames > recordings[0].size())
        return false;

    return waitUntil ([this, frames] { return recordedFrames.load (std::memory_order_acquire) >= frames; }, timeout);
}

std::vector<float> JackProbe::recorded (int channel, int start, int count) const
{
    const int available = recordedFrames.load (std::memory_order_acquire);
    // Clamped to published frames: start 0 and count 24000 with 10000 recorded yield 10000
    // samples.
    const int end = std::min (start + count, available);

    if (start >= end)
        return {};

    const auto& recording = recordings[channel];
    return std::vector<float> (recording.begin() + start, recording.begin() + end);
}

int JackProbe::processCallback (jack_nframes_t frames, void* probe)
{
    static_cast<JackProbe*> (probe)->process (frames);
    return 0;
}

void JackProbe::process (jack_nframes_t frames)
{
    auto* tone = static_cast<float*> (jack_port_get_buffer (toneOutput, frames));

    for (jack_nframes_t i = 0; i < frames; ++i)
    {
        tone[i] = amplitude * (float) std::sin (phase);
        // Wrapping keeps the phase small so the double keeps its precision over long runs.
        phase = std::fmod (phase + phaseIncrement, 2.0 * M_PI);
    }

    if (restartRequested.load (std::memory_order_acquire))
    {
        // Nothing is recorded this period, but the tone above is still written.
        recordedFrames.store (0, std::memory_order_release);
        restartRequested.store (false, std::memory_order_release);
        return;
    }

    const int written = recordedFrames.load (std::memory_order_relaxed);
    // Once the buffers are full, count is zero and later periods are dropped.
    const int count = std::min ((int) frames, (int) recordings[0].size() - written);

    if (count <= 0)
        return;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto* input = static_cast<const float*> (jack_port_get_buffer (recordInputs[channel], frames));
        std::copy (input, input + count, recordings[channel].begin() + written);
    }

    // Stored after the copies with release order, so a reader that acquires the count sees those
    // samples.
    recordedFrames.store (written + count, std::memory_order_release);
}
