// The LV2 plug-in's entry points: JUCE's LV2 wrapper, with what JUCE 7.0.5
// leaves undone there done around it. The build compiles JUCE's wrapper with
// its two entry points renamed (CMakeLists.txt), so hosts find these instead;
// everything else is JUCE's.
//
// - A reset. LV2 hosts reset an instance by deactivating and activating it
//   again (Ardour does at every export and at a locate that flushes its
//   plug-ins), and an instance must then forget its history; JUCE's activate
//   does nothing, so the tape and the tank kept ringing into the next export.
//   Here activate also resets the processor.
// - The values the host shows. An LV2 plug-in tells its host a parameter's
//   value in the output of a processed block, and JUCE's wrapper sends one
//   only when the value changes, so a host that shows the parameters showed
//   zeros until something moved. Here every parameter's value is announced
//   after instantiation and after every state restore (the wrapper sees each
//   parameter as changed, without any value changing), and the next block
//   carries them.
//
// The instance a host holds is JUCE's instance together with the processor
// inside it, so these functions reach the processor without a lookup; every
// call is passed on to JUCE's with JUCE's own instance. The panel (the UI
// entry point) gets JUCE's instance through the instance-access feature, as
// JUCE's panel expects.

#include "entry/PluginEntry.h"
#include "plugin/LoopwrightAudioProcessor.h"

// The build renames JUCE's entry points by macro in JUCE's wrapper only; the
// real names are defined here.
#undef lv2_descriptor
#undef lv2ui_descriptor

#include "lv2/core/lv2.h"
#include "lv2/instance-access/instance-access.h"
#include "lv2/state/state.h"
#include "lv2/ui/ui.h"

#include <cstring>
#include <vector>

extern "C" const LV2_Descriptor* ombrevaneJuceLv2Descriptor (uint32_t index);
extern "C" const LV2UI_Descriptor* ombrevaneJuceLv2UiDescriptor (uint32_t index);

namespace
{
struct Instance
{
    LV2_Handle juce;
    LoopwrightAudioProcessor* processor;   // null only if the wrapper made none we could find
};

const LV2_Descriptor& juceDescriptor()
{
    return *ombrevaneJuceLv2Descriptor (0);
}

LV2_Handle juceHandle (LV2_Handle instance)
{
    return static_cast<Instance*> (instance)->juce;
}

// Lets JUCE's wrapper, and any other listener, see every parameter as
// changed to the value it already has.
void announceParameterValues (LoopwrightAudioProcessor* processor)
{
    if (processor == nullptr)
        return;

    for (auto* parameter : processor->getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

LV2_Handle instantiate (const LV2_Descriptor* descriptor, double sampleRate, const char* bundlePath,
                        const LV2_Feature* const* features)
{
    PluginEntry::takeProcessorCreatedOnThisThread();   // nothing stale
    LV2_Handle juce = juceDescriptor().instantiate (descriptor, sampleRate, bundlePath, features);
    auto* processor = PluginEntry::takeProcessorCreatedOnThisThread();

    if (juce == nullptr)
        return nullptr;

    announceParameterValues (processor);
    return new Instance { juce, processor };
}

void connectPort (LV2_Handle instance, uint32_t port, void* data)
{
    juceDescriptor().connect_port (juceHandle (instance), port, data);
}

void activate (LV2_Handle instance)
{
    auto* self = static_cast<Instance*> (instance);

    if (self->processor != nullptr)
        self->processor->reset();

    if (juceDescriptor().activate != nullptr)
        juceDescriptor().activate (self->juce);
}

void run (LV2_Handle instance, uint32_t frames)
{
    juceDescriptor().run (juceHandle (instance), frames);
}

void deactivate (LV2_Handle instance)
{
    if (juceDescriptor().deactivate != nullptr)
        juceDescriptor().deactivate (juceHandle (instance));
}

void cleanup (LV2_Handle instance)
{
    auto* self = static_cast<Instance*> (instance);
    juceDescriptor().cleanup (self->juce);
    delete self;
}

const LV2_State_Interface* juceStateInterface()
{
    return static_cast<const LV2_State_Interface*> (juceDescriptor().extension_data (LV2_STATE__interface));
}

LV2_State_Status save (LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t flags,
                       const LV2_Feature* const* features)
{
    return juceStateInterface()->save (juceHandle (instance), store, handle, flags, features);
}

LV2_State_Status restore (LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                          uint32_t flags, const LV2_Feature* const* features)
{
    const auto status = juceStateInterface()->restore (juceHandle (instance), retrieve, handle, flags, features);
    announceParameterValues (static_cast<Instance*> (instance)->processor);
    return status;
}

const void* extensionData (const char* uri)
{
    static const LV2_State_Interface stateInterface { save, restore };

    if (std::strcmp (uri, LV2_STATE__interface) == 0 && juceStateInterface() != nullptr)
        return &stateInterface;

    return juceDescriptor().extension_data (uri);
}

// JUCE's panel takes JUCE's instance from the instance-access feature.
LV2UI_Handle instantiateUi (const LV2UI_Descriptor* descriptor, const char* pluginUri, const char* bundlePath,
                            LV2UI_Write_Function writeFunction, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features)
{
    std::vector<LV2_Feature> ownFeatures;
    std::vector<const LV2_Feature*> featureList;

    for (auto* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        ownFeatures.push_back (std::strcmp ((*feature)->URI, LV2_INSTANCE_ACCESS_URI) == 0 && (*feature)->data != nullptr
                                   ? LV2_Feature { (*feature)->URI, juceHandle ((*feature)->data) }
                                   : **feature);

    for (auto& feature : ownFeatures)
        featureList.push_back (&feature);

    featureList.push_back (nullptr);
    return ombrevaneJuceLv2UiDescriptor (0)->instantiate (descriptor, pluginUri, bundlePath, writeFunction, controller,
                                                          widget, featureList.data());
}
} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (ombrevaneJuceLv2Descriptor (index) == nullptr)
        return nullptr;

    static const LV2_Descriptor descriptor { juceDescriptor().URI, instantiate, connectPort, activate, run,
                                             deactivate, cleanup, extensionData };
    return &descriptor;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    const auto* juce = ombrevaneJuceLv2UiDescriptor (index);

    if (juce == nullptr)
        return nullptr;

    static const LV2UI_Descriptor descriptor { juce->URI, instantiateUi, juce->cleanup, juce->port_event,
                                               juce->extension_data };
    return &descriptor;
}
