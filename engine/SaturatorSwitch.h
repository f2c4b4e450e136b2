#pragma once

#include "engine/RunBuffer.h"

#include <algorithm>
#include <cmath>

namespace vesk::engine
{
// Which saturator feeds the loop back, and the way from one to the other when the choice changes,
// so that it never clicks: the oversampled saturator first runs beside the plain one until its
// filters hold only fresh samples, then it fades in; fading out takes as long.
class SaturatorSwitch
{
public:
    static constexpr double fadeSeconds = 0.02;

    // `primeSamples`: how long the oversampled saturator runs before it is heard.
    void prepare(double sampleRate, int primeSamples) noexcept
    {
        step = 1.0f / static_cast<float>(std::max(1.0, std::floor(fadeSeconds * sampleRate)));
        primeLength = primeSamples;
    }

    // The choice of this block. The first block after preparation takes it at once (`settle`).
    void setBlock(bool oversampled) noexcept
    {
        wanted = oversampled;
        if (wanted && state == State::plain)
        {
            state = State::starting;
            primeLeft = primeLength;
        }
        else if (wanted && state == State::fadingOut)
            state = State::fadingIn;
        else if (!wanted && state == State::starting)
            state = State::plain;
        else if (!wanted && (state == State::fadingIn || state == State::oversampled))
            state = State::fadingOut;
    }

    void settle() noexcept
    {
        state = wanted ? State::oversampled : State::plain;
        share = wanted ? 1.0f : 0.0f;
    }

    bool needsOversampled() const noexcept { return state != State::plain; }
    bool needsPlain() const noexcept { return state != State::oversampled; }

    // The oversampled saturator's share of the next `n` samples (the plain one has the rest),
    // while both run; otherwise nothing (null).
    const float* shares(int n) noexcept
    {
        if (state == State::plain || state == State::oversampled)
            return nullptr;
        if (state == State::starting)
        {
            std::fill(values.begin(), values.begin() + n, 0.0f);
            primeLeft -= n;
            if (primeLeft <= 0)
                state = State::fadingIn;
            return values.data();
        }
        const float direction = state == State::fadingIn ? step : state == State::fadingOut ? -step : 0.0f;
        for (int i = 0; i < n; ++i)
        {
            share = std::clamp(share + direction, 0.0f, 1.0f);
            values[static_cast<size_t>(i)] = share;
        }
        if (state == State::fadingIn && share >= 1.0f)
            state = State::oversampled;
        else if (state == State::fadingOut && share <= 0.0f)
            state = State::plain;
        return values.data();
    }

private:
    enum class State
    {
        plain,
        starting,
        fadingIn,
        oversampled,
        fadingOut
    };

    State state = State::plain;
    bool wanted = false;
    float share = 0.0f, step = 1.0f;
    int primeLength = 0, primeLeft = 0;
    RunBuffer<float> values{};
};
} // namespace vesk::engine
