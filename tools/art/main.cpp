// vesk-art: draws the editor's artwork.
//
//   vesk-art OUTPUT_DIR [--preview PREVIEW_DIR]
//
// Every picture comes from fixed seeds, so a run always writes the same bytes.

#include "Art.h"
#include "Raster.h"
#include "ToolMain.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <iostream>

namespace
{
using namespace vesk::tools;

const char* const usage = "usage: vesk-art OUTPUT_DIR [--preview PREVIEW_DIR]\n"
                          "\n"
                          "Paints the editor's six images into OUTPUT_DIR, the same bytes on every run, and\n"
                          "optionally previews of them into PREVIEW_DIR.\n";

// Writes one image and prints a line of statistics for it. The text output is only reached once
// the PNG is on disk, because the byte count is read back from the file; a failed write goes to
// stderr and gives false.
bool save(const juce::Image& image, const juce::File& dir, const char* name)
{
    const auto file = dir.getChildFile(name);

    if (!writePng(image, file))
    {
        std::fprintf(stderr, "vesk-art: cannot write %s\n", file.getFullPathName().toRawUTF8());
        return false;
    }

    // The clear share is a fraction scaled to percent, so 0.25 prints as 25.0%. The casts match
    // each argument to its conversion, since printf cannot check them: %lld needs a long long
    // whatever type getSize returns.
    std::printf("%-16s %4d x %-4d  %s  clear %5.1f%%  mean alpha %6.1f  mean level %5.1f  %7lld bytes\n",
                name, image.getWidth(), image.getHeight(), image.hasAlphaChannel() ? "RGBA" : "RGB ",
                100.0 * static_cast<double>(transparentFraction(image)),
                static_cast<double>(meanAlpha(image)), static_cast<double>(meanLevel(image)),
                static_cast<long long>(file.getSize()));
    return true;
}

// Paints the images into outDir (and previews into previewDir when given); 1 when a file cannot
// be written.
int paint(const juce::File& outDir, const juce::File& previewDir)
{
    // Has to stay the first local here: it is then destroyed last, after the images in `set`.
    const juce::ScopedJuceInitialiser_GUI framework; // the message manager for the font cache; no display

    if (!outDir.createDirectory())
    {
        std::fprintf(stderr, "vesk-art: cannot create %s\n", outDir.getFullPathName().toRawUTF8());
        return 1;
    }

    ArtSet set;
    set.backgrounds = makeBackgrounds();
    set.knob = makeKnob(false);
    set.knobSmall = makeKnob(true);
    set.logo = makeLogo();
    set.corridor = makeCorridor();

    // The && chain stops at the first failure, so later images are not written, while those
    // already saved stay in outDir.
    const bool ok = save(set.backgrounds.stone, outDir, "bg-stone.png") &&
                    save(set.backgrounds.veins, outDir, "bg-veins.png") &&
                    save(set.knob, outDir, "knob.png") && save(set.knobSmall, outDir, "knob-small.png") &&
                    save(set.logo, outDir, "logo.png") && save(set.corridor, outDir, "corridor.png");

    if (!ok)
        return 1;

    // A default-constructed File stands for "no previews wanted". The images are saved by now, so
    // a preview directory that cannot be made still returns 1 but leaves them in place.
    if (previewDir != juce::File())
    {
        if (!previewDir.createDirectory())
        {
            std::fprintf(stderr, "vesk-art: cannot create %s\n", previewDir.getFullPathName().toRawUTF8());
            return 1;
        }

        writePreviews(set, previewDir);
    }

    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return runTool("vesk-art", usage, argc, argv,
                   [](const juce::StringArray& args)
                   {
                       juce::File outDir, previewDir;
                       juce::StringArray positional;
                       for (int i = 0; i < args.size(); ++i)
                       {
                           // The option may stand before or after OUTPUT_DIR, since everything
                           // else is collected and counted after the loop. If it is given twice,
                           // the last directory wins.
                           if (args[i] == "--preview")
                           {
                               // With the arguments "out --preview", i is 1 and i + 1 equals the
                               // size 2, so there is no directory to take. Otherwise ++i below
                               // consumes it, which keeps it out of the positional list.
                               if (i + 1 >= args.size())
                                   fail("--preview needs a directory");
                               previewDir = CommandLine::outputFile(args[++i]);
                           }
                           else
                               positional.add(args[i]);
                       }
                       if (positional.size() != 1)
                           fail("expected one OUTPUT_DIR");
                       outDir = CommandLine::outputFile(positional[0]);
                       return paint(outDir, previewDir);
                   });
}
