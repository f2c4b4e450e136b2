#pragma once

#include "ChildGroup.h"

#include <juce_core/juce_core.h>

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace vesk::test
{
// The rate and period of the JACK servers the standalone tests start.
constexpr double jackRate = 48000.0;
constexpr int jackPeriod = 256;

// The test's own JACK client: one output that plays `click` once armed, two inputs recorded from
// the moment it is armed.
class ClickRecorder
{
public:
    explicit ClickRecorder(const std::string& server)
    {
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        const auto options = static_cast<jack_options_t>(JackNoStartServer | JackServerName);
        waitFor(
            [&]
            {
                // Named after its server, which is this test's own: JACK names a client's socket
                // after the client alone, and two clients of one name on two servers at once take
                // each other's.
                client = jack_client_open((server + "-test").c_str(), options, nullptr, server.c_str());
                return client != nullptr;
            },
            15.0);
        if (client == nullptr)
            return;
        out = jack_port_register(client, "click", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        in[0] = jack_port_register(client, "left", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        in[1] = jack_port_register(client, "right", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &ClickRecorder::processCallback, this);
        jack_set_xrun_callback(client, &ClickRecorder::xrunCallback, this);
        active = jack_activate(client) == 0;
    }

    ~ClickRecorder()
    {
        if (client != nullptr)
        {
            jack_deactivate(client);
            jack_client_close(client);
        }
    }

    ClickRecorder(const ClickRecorder&) = delete;
    ClickRecorder& operator=(const ClickRecorder&) = delete;

    bool ready() const { return client != nullptr && active; }
    jack_nframes_t sampleRate() const { return jack_get_sample_rate(client); }
    jack_nframes_t bufferSize() const { return jack_get_buffer_size(client); }

    // Ports whose names match `pattern`; with `connectedOnly`, only those already connected.
    int countPorts(const char* pattern, bool connectedOnly = false) const
    {
        int n = 0;
        if (const char** ports = jack_get_ports(client, pattern, JACK_DEFAULT_AUDIO_TYPE, 0))
        {
            for (const char** p = ports; *p != nullptr; ++p)
                if (!connectedOnly || jack_port_connected(jack_port_by_name(client, *p)) > 0)
                    ++n;
            jack_free(ports);
        }
        return n;
    }

    bool connect(const char* from, const char* to) const { return jack_connect(client, from, to) == 0; }
    std::string portName(int input) const { return jack_port_name(input < 0 ? out : in[input]); }

    // Arms the recorder; the click starts `clickAt` frames into the recording.
    void record(std::vector<float> clickSamples, int clickAt, int frames)
    {
        click = std::move(clickSamples);
        clickStart = clickAt;
        for (auto& r : recorded)
            r.assign(static_cast<size_t>(frames), 0.0f);
        position = 0;
        xrunCount = 0;
        state.store(recording);
    }

    bool finished() const { return state.load() == done; }
    const std::vector<float>& channel(int ch) const { return recorded[ch]; }
    int xruns() const { return xrunCount.load(); } // since record()

private:
    static int processCallback(jack_nframes_t frames, void* self)
    {
        static_cast<ClickRecorder*>(self)->process(static_cast<int>(frames));
        return 0;
    }

    static int xrunCallback(void* self)
    {
        ++static_cast<ClickRecorder*>(self)->xrunCount;
        return 0;
    }

    void process(int frames)
    {
        auto* o = static_cast<float*>(jack_port_get_buffer(out, static_cast<jack_nframes_t>(frames)));
        std::fill(o, o + frames, 0.0f);
        if (state.load() != recording)
            return;
        const int total = static_cast<int>(recorded[0].size());
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* x =
                static_cast<const float*>(jack_port_get_buffer(in[ch], static_cast<jack_nframes_t>(frames)));
            for (int i = 0; i < frames && position + i < total; ++i)
                recorded[ch][static_cast<size_t>(position + i)] = x[i];
        }
        for (int i = 0; i < frames; ++i)
        {
            const int k = position + i - clickStart;
            if (k >= 0 && k < static_cast<int>(click.size()))
                o[i] = click[static_cast<size_t>(k)];
        }
        position += frames;
        if (position >= total)
            state.store(done);
    }

    enum State
    {
        idle,
        recording,
        done
    };

    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
    jack_port_t* in[2]{};
    bool active = false;
    std::vector<float> click;
    int clickStart = 0;
    std::vector<float> recorded[2];
    int position = 0;
    std::atomic<int> state{idle};
    std::atomic<int> xrunCount{0};
};

// A 1 kHz tone burst under a Hann window: narrow enough that its first echo is the mix level times
// the loop filters' gain at 1 kHz.
inline std::vector<float> toneBurst()
{
    std::vector<float> burst(480);
    for (size_t i = 0; i < burst.size(); ++i)
    {
        const double t = static_cast<double>(i) / static_cast<double>(burst.size());
        const double window = 0.5 - 0.5 * std::cos(2.0 * juce::MathConstants<double>::pi * t);
        burst[i] = static_cast<float>(
            0.5 * window * std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * i / jackRate));
    }
    return burst;
}
} // namespace vesk::test
