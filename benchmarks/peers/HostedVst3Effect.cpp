/*
 * Forwards audio blocks to a plug-in host inside a separately loaded module, through three C
 * functions looked up by name: the constructor opens the host, process hands it each block and the
 * destructor closes it.
 */
#include "HostedVst3Effect.h"

namespace vesk::tools
{
HostedVst3Effect::HostedVst3Effect(const std::string& hostModule, const std::string& bundle,
                                   double sampleRate, int maxBlockSize, const std::vector<char>& state,
                                   double tempo)
    : module(hostModule)
{
    if (!module.isOpen())
        throw Vst3Error("cannot load the hosting module " + hostModule + ": " + module.loadError());
    // The module stays mapped, as the plug-in's does: its framework may still hold threads.
    module.keepLoaded();
    auto* open = module.function<VeskJuceVst3HostOpen>("veskJuceVst3HostOpen");
    processBlock = module.function<VeskJuceVst3HostProcess>("veskJuceVst3HostProcess");
    close = module.function<VeskJuceVst3HostClose>("veskJuceVst3HostClose");
    // Checked before anything is opened, so no host is created that could not be closed again.
    if (open == nullptr || processBlock == nullptr || close == nullptr)
        throw Vst3Error(hostModule + " is not the hosting module");

    // Zeroed, so the exception below gets an empty message, not stray bytes, if the call fails
    // without writing one.
    char error[512] = {};
    host = open(bundle.c_str(), sampleRate, maxBlockSize, tempo, state.data(), static_cast<int>(state.size()),
                error, sizeof error);
    if (host == nullptr)
        throw Vst3Error(error);
}

HostedVst3Effect::~HostedVst3Effect()
{
    if (host != nullptr)
        close(host);
}

void HostedVst3Effect::process(const float* const* inputs, float* const* outputs, int frames)
{
    // No check per block: frames must stay within the maxBlockSize the host was opened with.
    processBlock(host, inputs, outputs, frames);
}
} // namespace vesk::tools
