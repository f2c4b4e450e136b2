// The audio thread must never allocate: a heap call in processBlock can block on the allocator's
// lock and make the host drop out. Every operator new made on the thread that runs processBlock is
// counted while a block is being processed.
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace vesk::engine;
using namespace vesk::test;
using namespace vesk::tools;

namespace
{
std::atomic<int> allocations{0};
thread_local bool counting = false;
} // namespace

void* operator new(std::size_t size)
{
    if (counting)
        allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST(AudioThread, ProcessBlockAndAHostsResetAllocateNothingWhileParametersMove)
{
    for (const int channels : {1, 2})
    {
        ProcessorHarness h(channels);
        h.setTempo(128.0);
        h.prepare(48000.0, 256);
        juce::Random random(11);
        auto block = sine(channels, 256, 330.0, 48000.0, 0.8f);

        allocations = 0;
        for (int i = 0; i < 400; ++i)
        {
            // Move every parameter between blocks, as automation would.
            for (auto* id : ParameterIds::all)
                h.processor.parameters.getParameter(id)->setValueNotifyingHost(random.nextFloat());
            if (i % 50 == 0)
                h.setTempo(i % 100 == 0 ? std::optional<double>() : std::optional<double>(90.0 + i));

            counting = true;
            if (i % 97 == 96)
                h.processor.reset(); // a host's reset between blocks runs on the audio thread
            h.processBlock(block);
            counting = false;
        }
        EXPECT_EQ(allocations.load(), 0) << channels << " channel(s)";
    }
}
