// vesk-lv2-bundle: run by the build after the framework has written an LV2 bundle's Turtle files.
#include "BundleDescription.h"
#include "MessageThreadScope.h"
#include "ToolMain.h"
#include "engine/DelayProcessor.h"

int main(int argc, char* argv[])
{
    using namespace vesk::tools;
    const char* const usage = "usage: vesk-lv2-bundle BUNDLE_FOLDER PLUGIN_URI\n"
                              "Completes and corrects the Turtle files of the VESK.lv2 bundle in place.\n";
    return runTool("vesk-lv2-bundle", usage, argc, argv,
                   [usage](const juce::StringArray& args)
                   {
                       if (args.size() != 2)
                       {
                           std::cout << usage;
                           return 2;
                       }
                       // Declared before the processor and therefore destroyed after it.
                       const MessageThreadScope messageThread;
                       // An absolute path is used as it is; a relative one counts from the working
                       // directory.
                       BundleDescription description(
                           juce::File::getCurrentWorkingDirectory().getChildFile(args[0]), args[1]);
                       vesk::engine::DelayProcessor processor;
                       // The edits are made in memory, so when one of them fails, save is not
                       // reached and the files in the bundle stay as they were.
                       description.complete(processor);
                       description.save();
                       return 0;
                   });
}
