#pragma once

#include <string>

namespace vesk::tools
{
// One contender of the peer benchmark: a stereo effect at 48 kHz that takes blocks of up to the
// size it was made for, from separate input and output buffers, as a host hands them over.
class StereoEffect
{
public:
    virtual ~StereoEffect() = default;

    virtual std::string name() const = 0;
    virtual void process(const float* const* inputs, float* const* outputs, int frames) = 0;
};
} // namespace vesk::tools
