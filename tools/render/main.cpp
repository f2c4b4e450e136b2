// vesk-render: runs audio files through VESK without a DAW.
#include "MessageThreadScope.h"
#include "OfflineRender.h"
#include "ToolMain.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdio>
#include <iostream>
#if JUCE_WINDOWS
#include <io.h>
#else
#include <unistd.h>
#endif

namespace
{
using namespace vesk::tools;

// The progress bar is for a person watching, not for a file or another program.
bool stderrIsATerminal()
{
#if JUCE_WINDOWS
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// Redraws one line by returning to its start. The precision cuts the row of 40 marks to the filled
// part and the field width pads the rest: 0.5 gives 20 marks, 20 spaces and 50%. The fraction must
// lie between 0 and 1.
void drawProgress(double fraction)
{
    constexpr int width = 40;
    const int filled = static_cast<int>(fraction * width);
    std::fprintf(stderr, "\r[%-*.*s] %3d%%", width, filled, "########################################",
                 static_cast<int>(fraction * 100.0));
    // Ends the line when done, so that later messages start on their own.
    if (fraction >= 1.0)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Integer samples cannot hold a peak above full scale: the file is written, clipped, and the user
// told so on one line.
void warnIfClipped(const RenderSummary& s, int bits)
{
    // For mono the second peak stays 0 and does not affect the maximum.
    const float peak = juce::jmax(s.outputPeak[0], s.outputPeak[1]);
    // The 32-bit output is float and keeps values above 1.0.
    if (bits >= 32 || peak <= 1.0f)
        return;
    // A peak of 1.41 is shown as +3.0 dBFS.
    std::cerr << "vesk-render: warning: the output peaks at " << juce::String(peak, 2) << " (+"
              << juce::String(juce::Decibels::gainToDecibels(peak), 1) << " dBFS) and is clipped in the "
              << bits << "-bit file; use --bits 32 or a lower mix\n";
}

// Goes to standard output, while progress and the warning use standard error, so a program reading
// the output gets JSON alone. Only numbers are written, so nothing needs escaping. A mono render
// still lists two peaks, the second being 0.
void printJson(const RenderSummary& s)
{
    auto f = [](float v) { return juce::String(v, 6); };
    std::cout << "{\n"
              << "  \"sample_rate\": " << s.sampleRate << ",\n"
              << "  \"channels\": " << s.channels << ",\n"
              << "  \"input_frames\": " << s.inputFrames << ",\n"
              << "  \"output_frames\": " << s.outputFrames << ",\n"
              << "  \"input_peak\": [" << f(s.inputPeak[0]) << ", " << f(s.inputPeak[1]) << "],\n"
              << "  \"output_peak\": [" << f(s.outputPeak[0]) << ", " << f(s.outputPeak[1]) << "],\n"
              << "  \"bpm\": " << f(s.bpm) << ",\n"
              << "  \"delay_ms\": " << f(s.delayMs) << ",\n"
              << "  \"onset_count\": " << s.onsetCount << "\n"
              << "}" << std::endl;
}
} // namespace

int main(int argc, char* argv[])
{
    return runTool("vesk-render", renderUsage(), argc, argv,
                   [](const juce::StringArray& args)
                   {
                       // Declared first so that it outlives the parsing and the processor that
                       // renderFile creates.
                       const MessageThreadScope messageThread;
                       const auto options = parseRenderOptions(args);
                       const bool showProgress = stderrIsATerminal();
                       // Without a terminal the function is empty, and renderFile tests for that
                       // before each call.
                       const auto summary =
                           renderFile(options, showProgress ? drawProgress : std::function<void(double)>());
                       warnIfClipped(summary, options.bits);
                       if (options.json)
                           printJson(summary);
                       return 0;
                   });
}
