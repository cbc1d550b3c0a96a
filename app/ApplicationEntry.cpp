// JUCE's standalone plug-in client provides main(); it creates the
// application object through this function and runs the message loop.

#include "app/OmbrevaneApplication.h"

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new OmbrevaneApplication(); }
