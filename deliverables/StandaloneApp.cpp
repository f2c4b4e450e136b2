// The standalone program: the framework's standalone window and plug-in holder, used as they are,
// in an application of our own that watches the audio device for the editor.
#include "AudioStatusHook.h"
#include "StandaloneAudio.h"
#include "engine/DelayProcessor.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

// The framework's window needs the modules above first.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
class StandaloneApp final : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        // The framework's properties file, where its own application keeps it.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        properties.setStorageParameters(options);
    }

    const juce::String getApplicationName() override
    {
        return JucePlugin_Name;
    }
    const juce::String getApplicationVersion() override
    {
        return JucePlugin_VersionString;
    }
    bool moreThanOneInstanceAllowed() override
    {
        return true;
    }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override
    {
        auto* settings = properties.getUserSettings();
        StandaloneAudio::chooseOnFirstStart(*settings);

        // Without a display there is no window: the holder plays alone.
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            holderAlone = std::make_unique<juce::StandalonePluginHolder>(settings, false);
            watch(*holderAlone);
            return;
        }

        installAudioStatus(&audio);
        window = std::make_unique<juce::StandaloneFilterWindow>(
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId),
            settings, false);
        watch(*window->pluginHolder);
        window->setVisible(true);
    }

    void shutdown() override
    {
        audio.stopWatching();
        window = nullptr;
        holderAlone = nullptr;
        installAudioStatus(nullptr);
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (auto* holder = activeHolder())
            holder->savePluginState();

        // Dialogs first; the quit comes back once they are gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay(100,
                                        []
                                        {
                                            if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                app->systemRequestedQuit();
                                        });
        else
            quit();
    }

private:
    juce::StandalonePluginHolder* activeHolder() const
    {
        return window != nullptr ? window->pluginHolder.get() : holderAlone.get();
    }

    void watch(juce::StandalonePluginHolder& holder)
    {
        audio.watch({holder.deviceManager, holder.getNumInputChannels(), holder.getNumOutputChannels(),
                     [&holder]
                     {
                         auto* processor =
                             dynamic_cast<vesk::engine::DelayProcessor*>(holder.processor.get());
                         return processor != nullptr ? processor->blocksProcessed.load() : 0;
                     },
                     [&holder] { holder.showAudioSettingsDialog(); }});
    }

    juce::ApplicationProperties properties;
    StandaloneAudio audio; // outlives the window and its editor
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    std::unique_ptr<juce::StandalonePluginHolder> holderAlone;
};
} // namespace

START_JUCE_APPLICATION(StandaloneApp)
