#pragma once

#include "editor/DelayEditor.h"
#include "engine/DelayProcessor.h"

#include <gtest/gtest.h>

// A processor and the editor it creates, as a host has them.
class EditorFixture : public testing::Test
{
protected:
    void TearDown() override { editor.reset(); }

    DelayEditor& open()
    {
        editor.reset(processor.createEditor());
        return dynamic_cast<DelayEditor&>(*editor);
    }

    // In a window of its own, as a host shows it (needs a display).
    DelayEditor& openOnScreen()
    {
        auto& e = open();
        e.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        e.setVisible(true);
        return e;
    }

    void setPlain(const char* id, float v)
    {
        auto* p = processor.parameters.getParameter(id);
        p->setValueNotifyingHost(p->convertTo0to1(v));
    }
    float plain(const char* id) { return processor.parameters.getRawParameterValue(id)->load(); }

    DelayProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
