// vesk-look-sheet: renders every widget in its states into one PNG, no display needed.
#include "Headless.h"
#include "LookSheet.h"
#include "NumberText.h"
#include "ToolMain.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
const char* const usage = "usage: vesk-look-sheet OUTPUT.png [SCALE]\n"
                          "\n"
                          "Draws every widget of the editor in its states on one sheet, at SCALE\n"
                          "(0.25 to 4, default 1). Needs no display.\n";
} // namespace

int main(int argc, char* argv[])
{
    using namespace vesk::tools;
    return runTool("vesk-look-sheet", usage, argc, argv,
                   [](const juce::StringArray& args)
                   {
                       if (args.size() < 1 || args.size() > 2)
                           fail("expected OUTPUT.png and an optional SCALE");
                       const auto file = CommandLine::outputFile(args[0]);
                       // Without SCALE the sheet is 1280 by 860 pixels; a SCALE of 2 gives 2560 by
                       // 1720.
                       const float scale =
                           args.size() == 2 ? static_cast<float>(requireNumber("SCALE", args[1], 0.25, 4.0))
                                            : 1.0f;

                       // The headless setup goes before the framework's start, and the framework
                       // has to be up before render creates its components.
                       stayHeadlessWithoutDisplay();
                       const juce::ScopedJuceInitialiser_GUI framework;
                       // A FileOutputStream opened on an existing file appends to it, so an old
                       // sheet has to go first or its bytes would stay at the front.
                       file.deleteFile();
                       juce::FileOutputStream out(file);
                       juce::PNGImageFormat png;
                       // Nothing is rendered when the file did not open; a failed write ends in
                       // the same message.
                       if (!out.openedOk() || !png.writeImageToStream(LookSheet::render(scale), out))
                           fail("cannot write " + file.getFullPathName());
                       return 0;
                   });
}
