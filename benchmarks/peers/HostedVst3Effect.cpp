#include "HostedVst3Effect.h"

#include <dlfcn.h>

namespace vesk::tools
{
HostedVst3Effect::HostedVst3Effect(const std::string& hostModule, const std::string& bundle,
                                   double sampleRate, int maxBlockSize, const std::vector<char>& state,
                                   double tempo)
{
    module = dlopen(hostModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        throw Vst3Error("cannot load the hosting module " + hostModule + ": " + dlerror());
    auto* open = reinterpret_cast<VeskJuceVst3HostOpen>(dlsym(module, "veskJuceVst3HostOpen"));
    processBlock = reinterpret_cast<VeskJuceVst3HostProcess>(dlsym(module, "veskJuceVst3HostProcess"));
    close = reinterpret_cast<VeskJuceVst3HostClose>(dlsym(module, "veskJuceVst3HostClose"));
    if (open == nullptr || processBlock == nullptr || close == nullptr)
        throw Vst3Error(hostModule + " is not the hosting module");

    char error[512] = {};
    host = open(bundle.c_str(), sampleRate, maxBlockSize, tempo, state.data(), static_cast<int>(state.size()),
                error, sizeof error);
    if (host == nullptr)
        throw Vst3Error(error);
}

HostedVst3Effect::~HostedVst3Effect()
{
    // The module stays mapped, as the plug-in's does: its framework may still hold threads.
    if (host != nullptr)
        close(host);
}

void HostedVst3Effect::process(const float* const* inputs, float* const* outputs, int frames)
{
    processBlock(host, inputs, outputs, frames);
}
} // namespace vesk::tools
