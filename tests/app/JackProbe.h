#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

// The test's own JACK client: plays a sine tone from one output port and
// records two input ports. The process callback only writes into buffers
// sized up front, and publishes how many frames it has recorded.
class JackProbe
{
public:
    static constexpr const char* clientName = "ombrevane-e2e-probe";
    static constexpr const char* tonePort = "ombrevane-e2e-probe:tone";
    static constexpr const char* recordPorts[2] = { "ombrevane-e2e-probe:record_1", "ombrevane-e2e-probe:record_2" };

    // Opens and activates the client on `serverName`; throws on failure.
    JackProbe (const std::string& serverName, float toneFrequency, float toneAmplitude, double maxRecordSeconds);
    ~JackProbe();

    JackProbe (const JackProbe&) = delete;
    JackProbe& operator= (const JackProbe&) = delete;

    int sampleRate() const { return rate; }

    bool portExists (const std::string& fullName) const;
    bool connect (const std::string& source, const std::string& destination);
    bool isConnected (const std::string& portName, const std::string& otherPortName) const;

    // Drops what was recorded so far and records anew from the next period.
    void restartRecording();

    // Waits until `frames` frames are recorded since the last restart; false
    // on timeout or when the buffers are full.
    bool waitForRecordedFrames (int frames, std::chrono::milliseconds timeout) const;

    // Frames recorded since the last restart, so far.
    int recordedFrameCount() const { return recordedFrames.load (std::memory_order_acquire); }

    // Recorded frames [start, start + count) of record port `channel`.
    std::vector<float> recorded (int channel, int start, int count) const;

private:
    static int processCallback (jack_nframes_t frames, void* probe);
    void process (jack_nframes_t frames);

    jack_client_t* client = nullptr;
    jack_port_t* toneOutput = nullptr;
    jack_port_t* recordInputs[2] {};
    int rate = 0;

    double phase = 0.0;
    double phaseIncrement = 0.0;
    float amplitude = 0.0f;

    std::vector<float> recordings[2];
    std::atomic<int> recordedFrames { 0 };
    std::atomic<bool> restartRequested { false };
};
