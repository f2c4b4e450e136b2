// Every input of the fuzzers' seed corpus, the crashing and hanging ones found so far among them,
// through the readers of the regular build.
#include "ReaderChecks.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
void replay(const char* folder, std::string (*check)(const uint8_t*, size_t))
{
    const auto files =
        juce::File(VESK_FUZZ_CORPUS).getChildFile(folder).findChildFiles(juce::File::findFiles, false);
    ASSERT_GT(files.size(), 5) << folder;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes)) << file.getFullPathName();
        EXPECT_EQ(check(static_cast<const uint8_t*>(bytes.getData()), bytes.getSize()), "")
            << file.getFileName();
    }
}
} // namespace

TEST(FuzzCorpus, EveryStateInputLoadsSafelyAndWritesBackClean)
{
    replay("state", vesk::test::checkStateReader);
}

TEST(FuzzCorpus, EveryPresetInputIsReadOrRefusedSafely)
{
    replay("preset", vesk::test::checkPresetReader);
}

TEST(FuzzCorpus, EverySettingsInputLoadsSafely)
{
    replay("settings", vesk::test::checkSettingsReader);
}

TEST(FuzzCorpus, EveryAudioInputIsReadOrRefusedSafely)
{
    replay("audio-input", vesk::test::checkAudioInputReader);
}
