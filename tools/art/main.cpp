// vesk-art: draws the editor's artwork.
//
//   vesk-art OUTPUT_DIR [--preview PREVIEW_DIR]
//
// Every picture comes from fixed seeds, so a run always writes the same bytes.

#include "Art.h"
#include "Raster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
bool save(const juce::Image& image, const juce::File& dir, const char* name)
{
    const auto file = dir.getChildFile(name);

    if (!art::writePng(image, file))
    {
        std::fprintf(stderr, "vesk-art: cannot write %s\n", file.getFullPathName().toRawUTF8());
        return false;
    }

    std::printf("%-16s %4d x %-4d  %s  clear %5.1f%%  mean alpha %6.1f  mean level %5.1f  %7lld bytes\n",
                name, image.getWidth(), image.getHeight(), image.hasAlphaChannel() ? "RGBA" : "RGB ",
                100.0 * static_cast<double>(art::transparentFraction(image)),
                static_cast<double>(art::meanAlpha(image)), static_cast<double>(art::meanLevel(image)),
                static_cast<long long>(file.getSize()));
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui; // fonts and images; needs no display

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    juce::File previewDir;
    const auto previewIndex = args.indexOf("--preview");

    if (previewIndex >= 0)
    {
        if (previewIndex + 1 >= args.size())
        {
            std::fprintf(stderr, "vesk-art: --preview needs a directory\n");
            return 2;
        }

        previewDir = juce::File::getCurrentWorkingDirectory().getChildFile(args[previewIndex + 1]);
        args.removeRange(previewIndex, 2);
    }

    if (args.size() != 1)
    {
        std::fprintf(stderr, "usage: vesk-art OUTPUT_DIR [--preview PREVIEW_DIR]\n");
        return 2;
    }

    const auto outDir = juce::File::getCurrentWorkingDirectory().getChildFile(args[0]);

    if (!outDir.createDirectory())
    {
        std::fprintf(stderr, "vesk-art: cannot create %s\n", outDir.getFullPathName().toRawUTF8());
        return 1;
    }

    art::ArtSet set;
    set.backgrounds = art::makeBackgrounds();
    set.knob = art::makeKnob(false);
    set.knobSmall = art::makeKnob(true);
    set.logo = art::makeLogo();
    set.corridor = art::makeCorridor();

    const bool ok = save(set.backgrounds.stone, outDir, "bg-stone.png") &&
                    save(set.backgrounds.veins, outDir, "bg-veins.png") &&
                    save(set.knob, outDir, "knob.png") && save(set.knobSmall, outDir, "knob-small.png") &&
                    save(set.logo, outDir, "logo.png") && save(set.corridor, outDir, "corridor.png");

    if (!ok)
        return 1;

    if (previewDir != juce::File())
    {
        if (!previewDir.createDirectory())
        {
            std::fprintf(stderr, "vesk-art: cannot create %s\n", previewDir.getFullPathName().toRawUTF8());
            return 1;
        }

        art::writePreviews(set, previewDir);
    }

    return 0;
}
