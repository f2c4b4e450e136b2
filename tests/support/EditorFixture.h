#pragma once

#include "ParameterSettings.h"
#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

namespace vesk::test
{
// A processor and the editor it creates, as a host has them.
class EditorFixture : public testing::Test
{
protected:
    EditorFixture()
    {
        processor.setEditorFactory([](engine::DelayProcessor& p) { return new gui::DelayEditor(p); });
    }

    void TearDown() override { editor.reset(); }

    gui::DelayEditor& open()
    {
        editor.reset(processor.createEditor());
        return dynamic_cast<gui::DelayEditor&>(*editor);
    }

    // In a window of its own, as a host shows it (needs a display).
    gui::DelayEditor& openOnScreen()
    {
        auto& e = open();
        e.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        e.setVisible(true);
        return e;
    }

    void setPlain(const char* id, float v) { tools::setPlainValue(processor.parameters, id, v); }
    float plain(const char* id) { return processor.parameters.getRawParameterValue(id)->load(); }

    engine::DelayProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace vesk::test
