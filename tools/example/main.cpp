// vesk-example: writes a short plucked phrase to try the renderer on, the same bytes every time.
#include "AudioFiles.h"
#include "ExamplePhrase.h"
#include "ToolMain.h"

int main(int argc, char* argv[])
{
    using namespace vesk::tools;
    const char* const usage =
        "usage: vesk-example OUTPUT.wav\n"
        "\n"
        "Writes a short plucked phrase (6 s, stereo, 48 kHz, 24 bit) to try the renderer on,\n"
        "the same bytes every time.\n";
    return runTool("vesk-example", usage, argc, argv,
                   [](const juce::StringArray& args)
                   {
                       // Each fail in here is caught by runTool, which prints the message and
                       // returns 2; with no argument at all the usage follows it.
                       if (args.size() != 1)
                           fail("expected one OUTPUT.wav");
                       const auto target = CommandLine::outputFile(args[0]);

                       // One constant serves both the synthesis and the WAV file. If the two
                       // differed, the phrase would play back at the wrong pitch and speed.
                       constexpr double sampleRate = 48000.0;
                       const auto phrase = examplePhrase(sampleRate);
                       if (!writeWavFile(target, phrase, sampleRate, 24))
                           fail("cannot write " + target.getFullPathName());
                       return 0;
                   });
}
