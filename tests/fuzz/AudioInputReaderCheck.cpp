/*
 * Writes arbitrary bytes to a file, opens it as renderer input and reads it to the end in blocks.
 * The properties the reader reports are checked first, since they size the buffer and bound the
 * read loop. A ToolError counts as a proper refusal and gives the empty result of success; other
 * exceptions leave the function.
 */
#include "ReaderChecks.h"

#include "InputAudio.h"
#include "ToolError.h"

#include <cmath>

namespace vesk::test
{
std::string checkAudioInputReader(const uint8_t* data, size_t size)
{
    // The reader works on files, as the renderer does.
    static const auto* folder = new juce::TemporaryFile();
    // The path is fixed on the first call, and later calls overwrite the same file.
    static const auto file = []
    {
        folder->getFile().createDirectory();
        return folder->getFile().getChildFile("input");
    }();
    file.replaceWithData(data, size);

    try
    {
        tools::InputAudio input(file);
        if (input.getNumChannels() < 1 || input.getNumChannels() > 2)
            return "accepted " + std::to_string(input.getNumChannels()) + " channels";
        // Written as a negated range so that a NaN rate, for which both comparisons are false, is
        // reported too.
        if (!(input.getSampleRate() >= tools::InputAudio::lowestSampleRate &&
              input.getSampleRate() <= tools::InputAudio::highestSampleRate))
            return "accepted a rate of " + std::to_string(input.getSampleRate());
        if (input.getLengthInFrames() < 0 || static_cast<juce::uint64>(input.getLengthInFrames()) > size)
            return "claims " + std::to_string(input.getLengthInFrames()) + " frames in " +
                   std::to_string(size) + " bytes";

        juce::AudioBuffer<float> buffer(input.getNumChannels(), 4096);
        for (juce::int64 done = 0; done < input.getLengthInFrames();)
        {
            // The last block may be short: 10000 frames are read as 4096, 4096 and 1808, and only
            // those n samples are checked.
            const auto n = static_cast<int>(juce::jmin<juce::int64>(4096, input.getLengthInFrames() - done));
            input.read(buffer, n);
            for (int ch = 0; ch < input.getNumChannels(); ++ch)
                for (int i = 0; i < n; ++i)
                    if (!std::isfinite(buffer.getSample(ch, i)))
                        return "passed on a sample that is not a finite number";
            done += n;
        }
    }
    catch (const tools::ToolError&)
    {
        // Refused with a message: what a damaged file should get.
    }
    return {};
}
} // namespace vesk::test
