// vesk-example: writes a short plucked phrase to try the renderer on, the same bytes every time.
#include "AudioFiles.h"
#include "CommandLine.h"
#include "ExamplePhrase.h"

#include <iostream>

int main(int argc, char* argv[])
{
    using namespace vesk::tools;
    const auto args = CommandLine::arguments(argc, argv);
    const char* const usage =
        "usage: vesk-example OUTPUT.wav\n"
        "\n"
        "Writes a short plucked phrase (6 s, stereo, 48 kHz, 24 bit) to try the renderer on,\n"
        "the same bytes every time.\n";
    if (CommandLine::wantsHelp(args))
    {
        std::cout << usage;
        return 0;
    }

    try
    {
        if (args.size() != 1)
            fail("expected one OUTPUT.wav");
        const auto target = CommandLine::outputFile(args[0]);

        constexpr double sampleRate = 48000.0;
        const auto phrase = examplePhrase(sampleRate);
        if (!writeWavFile(target, phrase, sampleRate, 24))
            fail("cannot write " + target.getFullPathName());
        return 0;
    }
    catch (const ToolError& e)
    {
        std::cerr << "vesk-example: " << e.what() << "\n";
        if (args.isEmpty())
            std::cerr << usage;
        return 2;
    }
}
