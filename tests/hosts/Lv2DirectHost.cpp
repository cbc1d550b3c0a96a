/*
 * Loads the built LV2 bundle into a private lilv world, instantiates the plug-in and connects
 * every port to buffers owned by Impl, then drives it block by block. Impl supplies the host
 * features itself: a URID map and unmap backed by a vector of URI strings, block-length options,
 * and an atom forge that turns queued settings into patch:Set events. Each block copies audio in,
 * writes the input sequence, marks the output sequence as free space, runs the instance and reads
 * patch:Set events back into the announced map. State save and restore go through lilv, with
 * control-port values found by port symbol. activate, process and the state calls use the instance
 * unchecked, so they need isReady() to be true first.
 */
#include "Lv2DirectHost.h"

#include "lilv/lilv.h"
#include "lv2/atom/atom.h"
#include "lv2/atom/forge.h"
#include "lv2/atom/util.h"
#include "lv2/buf-size/buf-size.h"
#include "lv2/core/lv2.h"
#include "lv2/options/options.h"
#include "lv2/patch/patch.h"
#include "lv2/state/state.h"
#include "lv2/urid/urid.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
const char* const pluginUri = "https://ombrevane.audio/plugins/ombrevane";
// Capacity of each atom sequence buffer in bytes: the forge writes at most this much, and the
// output sequence offers this minus its header to the plug-in.
constexpr size_t sequenceBytes = 65536;

// What follows the last ':' of a parameter's URI: its ID.
std::string parameterId (const char* uri)
{
    const std::string text (uri);
    // With no ':' in the URI, rfind gives npos and npos + 1 wraps to 0, so the whole text comes
    // back; "a:b:gain" gives "gain".
    return text.substr (text.rfind (':') + 1);
}

struct LilvNodeDeleter
{
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};

using Node = std::unique_ptr<LilvNode, LilvNodeDeleter>;
} // namespace

// Holds the lilv snapshot so that it is freed with the last shared_ptr to it.
struct Lv2DirectHost::State
{
    LilvState* state = nullptr;
    ~State() { lilv_state_free (state); }
};

struct Lv2DirectHost::Impl
{
    // The body relies on the members being initialised already: map() appends to uris, and the
    // forge and features point at mapFeature, options and featureData, which must all be in place
    // before lilv_plugin_instantiate reads them.
    Impl (double sampleRateIn, int maxBlockIn)
        : sampleRate ((float) sampleRateIn), maxBlock (maxBlockIn)
    {
        // The options point at the maxBlock and minBlock members rather than copies, so they stay
        // valid as long as the instance; the all-zero third entry ends the list.
        options[0] = { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlock };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &minBlock };
        options[2] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };

        lv2_atom_forge_init (&forge, &mapFeature);

        world = lilv_world_new();
        // lilv takes a bundle as a URI ending in '/', hence the file URL plus the slash.
        const auto bundle = juce::URL (juce::File (OMBREVANE_LV2_BUNDLE)).toString (false) + "/";
        Node bundleNode (lilv_new_uri (world, bundle.toRawUTF8()));
        lilv_world_load_bundle (world, bundleNode.get());

        Node uri (lilv_new_uri (world, pluginUri));
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.get());

        // When the bundle lacks the plug-in's URI, plugin and instance stay null and isReady()
        // reports false.
        if (plugin != nullptr)
            instance = lilv_plugin_instantiate (plugin, sampleRateIn, features);

        if (instance != nullptr)
            connectPorts();
    }

    ~Impl()
    {
        if (instance != nullptr)
            lilv_instance_free (instance);

        lilv_world_free (world);
    }

    LV2_URID map (const char* uri)
    {
        // URIDs are list position plus one, so 0 is never handed out: the first URI mapped gets 1,
        // the second 2, and mapping the first again finds it and returns 1 again.
        const auto found = std::find (uris.begin(), uris.end(), uri);

        if (found != uris.end())
            return (LV2_URID) (found - uris.begin()) + 1;

        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<Impl*> (handle)->map (uri);
    }

    static const char* unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        auto& self = *static_cast<Impl*> (handle);
        // 0 and IDs never handed out unmap to null.
        return urid >= 1 && urid <= self.uris.size() ? self.uris[urid - 1].c_str() : nullptr;
    }

    void connectPorts()
    {
        Node audioPort (lilv_new_uri (world, LV2_CORE__AudioPort));
        Node inputPort (lilv_new_uri (world, LV2_CORE__InputPort));
        Node controlPort (lilv_new_uri (world, LV2_CORE__ControlPort));
        Node atomPort (lilv_new_uri (world, LV2_ATOM__AtomPort));
        const uint32_t ports = lilv_plugin_get_num_ports (plugin);
        // Sized for all ports before any is connected, so the &controls[index] addresses handed to
        // the instance never move; slots of non-control ports stay unused.
        controls.resize (ports, 0.0f);

        for (uint32_t index = 0; index < ports; ++index)
        {
            const auto* port = lilv_plugin_get_port_by_index (plugin, index);
            const bool input = lilv_port_is_a (plugin, port, inputPort.get());

            if (lilv_port_is_a (plugin, port, audioPort.get()))
            {
                // A port that is not an input is treated as an output.
                auto& buffers = input ? audioIn : audioOut;
                // Growing the outer vector moves the inner vectors, which keep their heap storage,
                // so data() pointers connected earlier stay valid.
                buffers.emplace_back ((size_t) maxBlock, 0.0f);
                lilv_instance_connect_port (instance, index, buffers.back().data());
            }
            else if (lilv_port_is_a (plugin, port, atomPort.get()))
            {
                // Every atom port of one direction shares the same sequence buffer.
                lilv_instance_connect_port (instance, index, input ? sequenceIn.data() : sequenceOut.data());
            }
            else if (lilv_port_is_a (plugin, port, controlPort.get()))
            {
                // "enabled" and "freeWheeling" at their defaults: on, not free-wheeling.
                LilvNode* defaultValue = nullptr;
                lilv_port_get_range (plugin, port, &defaultValue, nullptr, nullptr);
                controls[index] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
                lilv_node_free (defaultValue);
                // The symbol index lets portValue and setPortValue reach the control values by
                // name during state save and restore.
                controlSymbols.emplace (lilv_node_as_string (lilv_port_get_symbol (plugin, port)), index);
                lilv_instance_connect_port (instance, index, &controls[index]);
            }
        }
    }

    // The next block's input sequence: the queued patch:Set messages.
    void writeInputSequence()
    {
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (sequenceIn.data()), sequenceBytes);
        LV2_Atom_Forge_Frame sequence;
        // Every event gets frame time 0, so each queued setting takes effect at the start of the
        // block; the property URID is built as the plug-in URI, ':' and the ID, the reverse of
        // parameterId.
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);

        for (const auto& [id, value] : pendingSettings)
        {
            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_frame_time (&forge, 0);
            lv2_atom_forge_object (&forge, &object, 0, map (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, map ((std::string (pluginUri) + ":" + id).c_str()));
            lv2_atom_forge_key (&forge, map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, value);
            lv2_atom_forge_pop (&forge, &object);
        }

        lv2_atom_forge_pop (&forge, &sequence);
        // Cleared so each setting is sent in exactly one block.
        pendingSettings.clear();
    }

    void prepareOutputSequence()
    {
        auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (sequenceOut.data());
        // Per the atom convention, before a run the host marks the output buffer as a Chunk whose
        // size is the room available; the plug-in then writes a Sequence over it.
        sequence->atom.size = (uint32_t) (sequenceBytes - sizeof (LV2_Atom));
        sequence->atom.type = map (LV2_ATOM__Chunk);
    }

    void readOutputSequence()
    {
        const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (sequenceOut.data());

        // If the plug-in left the Chunk in place, nothing was written this block.
        if (sequence->atom.type != map (LV2_ATOM__Sequence))
            return;

        LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
        {
            if (event->body.type != map (LV2_ATOM__Object))
                continue;

            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

            if (object->body.otype != map (LV2_PATCH__Set))
                continue;

            const LV2_Atom* property = nullptr;
            const LV2_Atom* value = nullptr;
            lv2_atom_object_get (object, map (LV2_PATCH__property), &property, map (LV2_PATCH__value), &value, 0);

            // Only patch:Set objects with a URID property and a Float value are kept; the URID is
            // turned back into its URI through uris, then into an ID, and a later event for the
            // same ID overwrites an earlier one.
            if (property != nullptr && property->type == map (LV2_ATOM__URID) && value != nullptr
                && value->type == map (LV2_ATOM__Float))
                announced[parameterId (uris[reinterpret_cast<const LV2_Atom_URID*> (property)->body - 1].c_str())]
                    = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }
    }

    // frames is at most maxBlock; the buffer must have at least as many channels as the plug-in
    // has audio ports of each kind.
    void runBlock (juce::AudioBuffer<float>& audio, int start, int frames)
    {
        for (size_t ch = 0; ch < audioIn.size(); ++ch)
            std::copy_n (audio.getReadPointer ((int) ch, start), frames, audioIn[ch].data());

        writeInputSequence();
        prepareOutputSequence();
        lilv_instance_run (instance, (uint32_t) frames);
        readOutputSequence();

        for (size_t ch = 0; ch < audioOut.size(); ++ch)
            std::copy_n (audioOut[ch].data(), frames, audio.getWritePointer ((int) ch, start));
    }

    // lilv calls this for each port while saving; a null return leaves that port out of the state.
    static const void* portValue (const char* symbol, void* user, uint32_t* size, uint32_t* type)
    {
        auto& self = *static_cast<Impl*> (user);
        const auto found = self.controlSymbols.find (symbol);

        if (found == self.controlSymbols.end())
            return nullptr;

        *size = sizeof (float);
        *type = self.map (LV2_ATOM__Float);
        return &self.controls[found->second];
    }

    static void setPortValue (const char* symbol, void* user, const void* value, uint32_t size, uint32_t)
    {
        auto& self = *static_cast<Impl*> (user);
        const auto found = self.controlSymbols.find (symbol);

        // Values of any size other than a float are ignored.
        if (found != self.controlSymbols.end() && size == sizeof (float))
            std::memcpy (&self.controls[found->second], value, sizeof (float));
    }

    float sampleRate;
    int32_t maxBlock;
    int32_t minBlock = 1;

    std::vector<std::string> uris;
    LV2_URID_Map mapFeature { this, mapUri };
    LV2_URID_Unmap unmapFeature { this, unmapUri };
    LV2_Options_Option options[3] {};
    LV2_Feature featureData[4] { { LV2_URID__map, &mapFeature },
                                 { LV2_URID__unmap, &unmapFeature },
                                 { LV2_BUF_SIZE__boundedBlockLength, nullptr },
                                 { LV2_OPTIONS__options, options } };
    const LV2_Feature* features[5] { &featureData[0], &featureData[1], &featureData[2], &featureData[3], nullptr };
    LV2_Atom_Forge forge {};

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;

    std::vector<std::vector<float>> audioIn, audioOut;
    std::vector<float> controls;
    std::map<std::string, uint32_t> controlSymbols;
    std::vector<uint64_t> sequenceIn = std::vector<uint64_t> (sequenceBytes / 8);   // atoms are 64-bit aligned
    std::vector<uint64_t> sequenceOut = std::vector<uint64_t> (sequenceBytes / 8);

    // Kept in order with duplicates: setting "gain" to 1 then 2 before a block sends both events
    // at frame 0, in that order.
    std::vector<std::pair<std::string, float>> pendingSettings;
    std::map<std::string, float> announced;
};

Lv2DirectHost::Lv2DirectHost (double sampleRate, int maxBlock)
    : impl (std::make_unique<Impl> (sampleRate, maxBlock))
{
}

Lv2DirectHost::~Lv2DirectHost() = default;

bool Lv2DirectHost::isReady() const
{
    // Stereo means exactly two audio inputs and two audio outputs; any other layout counts as not
    // ready.
    return impl->instance != nullptr && impl->audioIn.size() == 2 && impl->audioOut.size() == 2;
}

void Lv2DirectHost::activate()
{
    lilv_instance_activate (impl->instance);
}

void Lv2DirectHost::deactivate()
{
    lilv_instance_deactivate (impl->instance);
}

void Lv2DirectHost::setParameter (const std::string& id, float value)
{
    impl->pendingSettings.emplace_back (id, value);
}

void Lv2DirectHost::process (juce::AudioBuffer<float>& audio)
{
    // Splits the buffer into chunks of at most maxBlock: 1000 samples with maxBlock 512 run as 512
    // then 488.
    for (int start = 0; start < audio.getNumSamples(); start += impl->maxBlock)
        impl->runBlock (audio, start, std::min (impl->maxBlock, audio.getNumSamples() - start));
}

const std::map<std::string, float>& Lv2DirectHost::announcedValues() const
{
    return impl->announced;
}

void Lv2DirectHost::clearAnnouncedValues()
{
    impl->announced.clear();
}

std::map<std::string, float> Lv2DirectHost::describedDefaults() const
{
    std::map<std::string, float> defaults;
    Node writable (lilv_new_uri (impl->world, LV2_PATCH__writable));
    Node defaultValue (lilv_new_uri (impl->world, LV2_CORE__default));
    // Parameters are the objects the plug-in lists as patch:writable; one with no lv2:default in
    // the description is left out of the map.
    LilvNodes* parameters = lilv_world_find_nodes (impl->world, lilv_plugin_get_uri (impl->plugin), writable.get(), nullptr);

    LILV_FOREACH (nodes, i, parameters)
    {
        const auto* parameter = lilv_nodes_get (parameters, i);
        Node value (lilv_world_get (impl->world, parameter, defaultValue.get(), nullptr));

        if (value != nullptr)
            defaults[parameterId (lilv_node_as_uri (parameter))] = lilv_node_as_float (value.get());
    }

    lilv_nodes_free (parameters);
    return defaults;
}

std::shared_ptr<Lv2DirectHost::State> Lv2DirectHost::saveState()
{
    auto state = std::make_shared<State>();
    // Passing portValue puts the control-port values in the state next to what the plug-in's state
    // interface saves; no directories are given.
    state->state = lilv_state_new_from_instance (impl->plugin, impl->instance, &impl->mapFeature, nullptr, nullptr,
                                                 nullptr, nullptr, Impl::portValue, impl.get(),
                                                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, impl->features);
    return state;
}

void Lv2DirectHost::restoreState (const State& state)
{
    // Control-port values in the state come back through setPortValue into controls, which the
    // instance reads on its next run.
    lilv_state_restore (state.state, impl->instance, Impl::setPortValue, impl.get(), 0, impl->features);
}
