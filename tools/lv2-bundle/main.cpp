// vesk-lv2-bundle: run by the build after the framework has written an LV2 bundle's Turtle files.
#include "BundleDescription.h"
#include "CommandLine.h"
#include "MessageThreadScope.h"
#include "ToolError.h"
#include "engine/DelayProcessor.h"

#include <iostream>

int main(int argc, char* argv[])
{
    using namespace vesk::tools;
    const auto args = CommandLine::arguments(argc, argv);
    if (CommandLine::wantsHelp(args) || args.size() != 2)
    {
        std::cout << "usage: vesk-lv2-bundle BUNDLE_FOLDER PLUGIN_URI\n"
                     "Completes and corrects the Turtle files of the VESK.lv2 bundle in place.\n";
        return CommandLine::wantsHelp(args) ? 0 : 2;
    }
    try
    {
        const MessageThreadScope messageThread;
        BundleDescription description(juce::File::getCurrentWorkingDirectory().getChildFile(args[0]),
                                      args[1]);
        vesk::engine::DelayProcessor processor;
        description.complete(processor);
        description.save();
        return 0;
    }
    catch (const ToolError& error)
    {
        std::cerr << "vesk-lv2-bundle: " << error.what() << std::endl;
        return 2;
    }
}
