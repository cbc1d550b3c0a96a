#pragma once

#include "editor/LoopwrightAudioProcessorEditor.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// A processor and, once opened, its editor; never shown on a screen.
class EditorTest : public ::testing::Test
{
protected:
    TemporaryHome home; // the editor writes the patch folder under HOME
    LoopwrightAudioProcessor processor;
    std::unique_ptr<LoopwrightAudioProcessorEditor> editor;

    // Opens a fresh panel, closing any earlier one first.
    void openEditor()
    {
        closeEditor();
        editor = std::make_unique<LoopwrightAudioProcessorEditor> (processor);
    }

    void closeEditor()
    {
        editor.reset();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Sets a parameter in its own units as a host would.
    void setParameter (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float rawValue (const juce::String& id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }
};
