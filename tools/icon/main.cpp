// vesk-icon: writes the program's icon at the usual sizes.
//
//   vesk-icon OUTPUT_DIR
//
// OUTPUT_DIR receives vesk-SIZE.png for each size a desktop's icon theme looks for, vesk.ico for
// Windows and installer.bmp, the Windows installer's picture. The same bytes on every run.
#include "AppIcon.h"
#include "BitmapFile.h"
#include "IconFile.h"
#include "ToolMain.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using namespace vesk::tools;

const char* const usage = "usage: vesk-icon OUTPUT_DIR\n"
                          "\n"
                          "Writes the program's icon into OUTPUT_DIR: vesk-SIZE.png for the desktop's\n"
                          "icon sizes and vesk.ico for Windows; and installer.bmp, the picture of the\n"
                          "Windows installer's first and last pages.\n";

bool writePng(const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream png;
    return juce::PNGImageFormat().writeImageToStream(image, png) &&
           file.replaceWithData(png.getData(), png.getDataSize());
}

// Writes every icon file into outDir; 1 when a file cannot be written.
int writeIcons(const juce::File& outDir)
{
    const juce::ScopedJuceInitialiser_GUI framework; // image decoding and the renderer; no display
    if (!outDir.createDirectory())
    {
        std::cerr << "vesk-icon: cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    for (const int size : desktopIconSizes)
    {
        const auto file = outDir.getChildFile("vesk-" + juce::String(size) + ".png");
        if (!writePng(drawAppIcon(size), file))
        {
            std::cerr << "vesk-icon: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    std::vector<juce::Image> entries;
    for (const int size : windowsIconSizes)
        entries.push_back(drawAppIcon(size));
    for (const auto& [name, data] : {std::pair{"vesk.ico", makeIconFile(entries)},
                                     std::pair{"installer.bmp", makeBitmapFile(drawInstallerPicture())}})
    {
        const auto file = outDir.getChildFile(name);
        if (!file.replaceWithData(data.getData(), data.getSize()))
        {
            std::cerr << "vesk-icon: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    return runTool("vesk-icon", usage, argc, argv,
                   [](const juce::StringArray& args)
                   {
                       if (args.size() != 1)
                           fail("expected one OUTPUT_DIR");
                       return writeIcons(CommandLine::outputFile(args[0]));
                   });
}
