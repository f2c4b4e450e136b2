#pragma once

#include "ChildGroup.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <jack/jack.h>
#include <jack/transport.h>

#include <atomic>
#include <string>
#include <vector>

namespace vesk::test
{
// The test's own JACK client for a host that follows the JACK transport: it moves the transport
// and records its two inputs while the transport rolls, each frame at its place on the timeline.
// A take is thus the host's output from frame 0 on, however long the transport takes to start,
// and a transport that starts elsewhere or jumps shows as such instead of as a missing sound.
class TransportRecorder
{
public:
    explicit TransportRecorder(const std::string& server)
    {
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        const auto options = static_cast<jack_options_t>(JackNoStartServer | JackServerName);
        // Named after its server, which is this test's own: JACK names a client's socket after the
        // client alone, and two clients of one name on two servers at once take each other's.
        client = jack_client_open((server + "-recorder").c_str(), options, nullptr, server.c_str());
        if (client == nullptr)
            return;
        for (int ch = 0; ch < 2; ++ch)
            in[ch] = jack_port_register(client, ch == 0 ? "left" : "right", JACK_DEFAULT_AUDIO_TYPE,
                                        JackPortIsInput, 0);
        jack_set_process_callback(client, &TransportRecorder::processCallback, this);
        jack_set_xrun_callback(client, &TransportRecorder::xrunCallback, this);
        active = jack_activate(client) == 0;
    }

    ~TransportRecorder()
    {
        if (client != nullptr)
        {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }

    TransportRecorder(const TransportRecorder&) = delete;
    TransportRecorder& operator=(const TransportRecorder&) = delete;

    bool ready() const { return client != nullptr && active && in[0] != nullptr && in[1] != nullptr; }

    bool hasPort(const char* name) const { return jack_port_by_name(client, name) != nullptr; }

    // Feeds the two inputs from these ports (what they were fed from before is let go). Returns
    // 0, or the server's error code.
    int connect(const char* left, const char* right)
    {
        jack_port_disconnect(client, in[0]);
        jack_port_disconnect(client, in[1]);
        if (const int error = jack_connect(client, left, jack_port_name(in[0])))
            return error;
        return jack_connect(client, right, jack_port_name(in[1]));
    }

    // Stops the transport, then moves it to frame 0, and waits until it is there (false if it
    // does not get there).
    bool rewind()
    {
        jack_transport_stop(client);
        if (!waitFor([this] { return jack_transport_query(client, nullptr) == JackTransportStopped; }, 15.0))
            return false;
        jack_transport_locate(client, 0);
        return waitFor(
            [this]
            {
                jack_position_t position;
                return jack_transport_query(client, &position) == JackTransportStopped && position.frame == 0;
            },
            15.0);
    }

    // Records the frames [0, frames) of the timeline: starts the transport and waits until it has
    // rolled past them, then stops it. False when it did not get there.
    bool take(int frames)
    {
        for (auto& r : recorded)
            r.assign(static_cast<size_t>(frames), 0.0f);
        length = frames;
        runStart.store(-1);
        jumps.store(0);
        xrunCount.store(0);
        complete.store(false);
        armed.store(true);
        jack_transport_start(client);
        const bool done = waitFor([this] { return complete.load(); }, 60.0);
        armed.store(false);
        jack_transport_stop(client);
        return done;
    }

    // The transport as the server reports it, for messages.
    std::string where() const
    {
        jack_position_t position;
        const auto state = jack_transport_query(client, &position);
        const char* names[] = {"stopped", "rolling", "looping", "starting", "net-starting"};
        return std::string(state >= 0 && state < 5 ? names[state] : "in an unknown state") + " at frame " +
               std::to_string(position.frame);
    }

    juce::AudioBuffer<float> recording() const
    {
        juce::AudioBuffer<float> audio(2, length);
        for (int ch = 0; ch < 2; ++ch)
            audio.copyFrom(ch, 0, recorded[ch].data(), length);
        return audio;
    }

    // Where the last take's uninterrupted roll to its end began (0 when the recording is one pass
    // of the timeline), how often the transport skipped or went back while rolling, and how many
    // cycles the server reported late.
    long startedAt() const { return runStart.load(); }
    int jumpCount() const { return jumps.load(); }
    std::string firstJump() const
    {
        return "from frame " + std::to_string(jumpFrom.load()) + " to " + std::to_string(jumpTo.load());
    }
    int xruns() const { return xrunCount.load(); }

private:
    static int processCallback(jack_nframes_t frames, void* self)
    {
        static_cast<TransportRecorder*>(self)->process(frames);
        return 0;
    }

    static int xrunCallback(void* self)
    {
        auto& recorder = *static_cast<TransportRecorder*>(self);
        if (recorder.armed.load())
            ++recorder.xrunCount;
        return 0;
    }

    void process(jack_nframes_t frames)
    {
        jack_position_t position;
        if (!armed.load() || complete.load() ||
            jack_transport_query(client, &position) != JackTransportRolling)
            return;
        const auto at = static_cast<long>(position.frame);
        if (runStart.load() < 0)
            runStart.store(at);
        else if (at != nextFrame)
        {
            if (jumps++ == 0)
            {
                jumpFrom.store(nextFrame);
                jumpTo.store(at);
            }
            runStart.store(at);
        }
        nextFrame = at + static_cast<long>(frames);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* x = static_cast<const float*>(jack_port_get_buffer(in[ch], frames));
            for (jack_nframes_t i = 0; i < frames; ++i)
                if (at + static_cast<long>(i) < length)
                    recorded[ch][static_cast<size_t>(at) + i] = x[i];
        }
        if (nextFrame >= length)
            complete.store(true);
    }

    jack_client_t* client = nullptr;
    jack_port_t* in[2]{};
    bool active = false;
    std::vector<float> recorded[2];
    int length = 0;
    long nextFrame = 0;
    std::atomic<bool> armed{false}, complete{false};
    std::atomic<long> runStart{-1}, jumpFrom{0}, jumpTo{0};
    std::atomic<int> jumps{0}, xrunCount{0};
};
} // namespace vesk::test
