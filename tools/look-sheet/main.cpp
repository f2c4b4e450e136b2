// vesk-look-sheet: renders every widget in its states into one PNG, no display needed.
#include "LookSheet.h"

#include "Headless.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: vesk-look-sheet OUTPUT.png [SCALE]\n";
        return 2;
    }
    stayHeadlessWithoutDisplay();
    const juce::ScopedJuceInitialiser_GUI framework;
    const float scale = argc == 3 ? juce::String(argv[2]).getFloatValue() : 1.0f;
    if (scale < 0.25f || scale > 4.0f)
    {
        std::cerr << "vesk-look-sheet: SCALE must be between 0.25 and 4\n";
        return 2;
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    if (!out.openedOk() || !png.writeImageToStream(lookSheet::render(scale), out))
    {
        std::cerr << "vesk-look-sheet: cannot write " << file.getFullPathName() << "\n";
        return 2;
    }
    return 0;
}
