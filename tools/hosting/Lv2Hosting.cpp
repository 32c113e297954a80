/*
 * Opens an LV2 bundle's library directly and acts as host for the plug-in and its editor. Plugin
 * instantiates and activates the audio side and moves its state through a map of properties held
 * in memory. Editor takes its descriptor from the same library and creates the UI only once a
 * native window exists to hold it. Both use Plugin's URI table, so a number means the same URI on
 * either side, and an Editor needs its Plugin to outlive it.
 */
#include "hosting/Lv2Hosting.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>

#include <dlfcn.h>

namespace Lv2Hosting
{
    // RTLD_NOW resolves the symbols at once, so a missing one fails here, where error can report
    // it, and not at some later call. RTLD_LOCAL keeps the library's symbols out of the lookup for
    // other libraries.
    Plugin::Plugin (const juce::File& b)
        : bundle (b),
          library (dlopen (b.getChildFile ("libKrumb.so").getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
    {
        auto* entry = library != nullptr ? dlsym (library, "lv2_descriptor") : nullptr;
        if (entry == nullptr)
        {
            error = "cannot open the LV2 library in " + bundle.getFullPathName();
            return;
        }

        // Index 0 asks for the library's first plug-in. A null answer skips instantiate and ends
        // in the same error as a refusal.
        descriptor = reinterpret_cast<const LV2_Descriptor* (*) (uint32_t)> (entry) (0);
        // The entry with key 0 and a null value ends the list. The options and features are
        // locals, so the plug-in may use the arrays only during instantiate.
        const LV2_Options_Option options[] {
            { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (blockSize), map (LV2_ATOM__Int), &blockSize },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
        };
        const LV2_Feature mapFeature { LV2_URID__map, &uridMap };
        const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, (void*) options };
        const LV2_Feature* const features[] { &mapFeature, &boundedFeature, &optionsFeature, nullptr };

        // LV2 bundle paths end with a slash, so that a plug-in can append a file name directly.
        const auto path = bundle.getFullPathName() + "/";
        handle = descriptor != nullptr ? descriptor->instantiate (descriptor, 48000.0, path.toRawUTF8(), features) : nullptr;
        if (handle == nullptr)
            error = "the LV2 plug-in refused to be instantiated";
        else
            descriptor->activate (handle);
    }

    Plugin::~Plugin()
    {
        if (handle != nullptr)
        {
            // The constructor's steps in reverse. The library is unloaded last because deactivate
            // and cleanup are code inside it.
            descriptor->deactivate (handle);
            descriptor->cleanup (handle);
        }
        if (library != nullptr)
            dlclose (library);
    }

    LV2_URID Plugin::map (const char* uri)
    {
        // insert leaves an entry that already exists as it is, so a URI keeps its first number.
        // Counting starts at 1 because LV2 reserves 0 for no URI: the first one mapped gets 1 and
        // the next 2, and asking for the first again still gives 1.
        return uris.insert ({ uri, (LV2_URID) uris.size() + 1 }).first->second;
    }

    const LV2_State_Interface* Plugin::stateInterface() const
    {
        // extension_data is optional in LV2, so a plug-in may leave it null.
        if (handle == nullptr || descriptor->extension_data == nullptr)
            return nullptr;
        return static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    }

    std::optional<Plugin::State> Plugin::saveState()
    {
        const auto* interface = stateInterface();
        if (interface == nullptr)
            return {};

        State state;
        const auto store = [] (LV2_State_Handle self, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t flags)
        {
            // MemoryBlock copies the bytes, as the plug-in may free its value once store returns.
            // A key stored twice keeps the later value.
            static_cast<State*> (self)->insert_or_assign (key, StateProperty { type, flags, juce::MemoryBlock (value, size) });
            return LV2_STATE_SUCCESS;
        };
        // A failed save gives no value at all, which differs from an empty State: that one means
        // the plug-in saved successfully but stored nothing.
        if (interface->save (handle, store, &state, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr) != LV2_STATE_SUCCESS)
            return {};
        return state;
    }

    bool Plugin::restoreState (const State& state)
    {
        const auto* interface = stateInterface();
        const auto retrieve = [] (LV2_State_Handle self, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
        {
            const auto& properties = *static_cast<const State*> (self);
            const auto found = properties.find (key);
            // Null tells the plug-in that the state lacks this property; whether it then fails or
            // falls back to a default is its own choice.
            if (found == properties.end())
                return nullptr;
            *size = found->second.value.getSize();
            *type = found->second.type;
            *flags = found->second.flags;
            return found->second.value.getData();
        };
        // The cast only fits the C signature, since retrieve reads the state as const. The
        // pointers it hands out belong to state, which stays alive through the whole call.
        return interface != nullptr
            && interface->restore (handle, retrieve, const_cast<State*> (&state), 0, nullptr) == LV2_STATE_SUCCESS;
    }

    Editor::Editor (Plugin& p, int hz, float scale)
        : plugin (p), idleHz (hz), scaleFactor (scale)
    {
        addAndMakeVisible (embedded);
        auto* entry = plugin.handle != nullptr ? dlsym (plugin.library, "lv2ui_descriptor") : nullptr;
        uiDescriptor = entry != nullptr ? reinterpret_cast<const LV2UI_Descriptor* (*) (uint32_t)> (entry) (0) : nullptr;
        if (uiDescriptor == nullptr)
            error = "the LV2 library has no editor";

        // A first size until the editor asks for its own.
        setSize (100, 100);
    }

    // The editor is made once its parent window is inside the host's window on the screen, as
    // JUCE's VST3 hosting attaches a view.
    void Editor::parentHierarchyChanged()
    {
        // This runs at every change of the component hierarchy, so an editor that exists must not
        // be made again. After a refusal uiHandle is still null, and the next change makes another
        // attempt.
        if (uiHandle != nullptr || uiDescriptor == nullptr || getPeer() == nullptr)
            return;

        const LV2_Feature mapFeature { LV2_URID__map, &plugin.uridMap };
        // The window's id itself travels in the data pointer, not the address of a variable
        // holding it.
        const LV2_Feature parentFeature { LV2_UI__parent, (void*) embedded.getHostWindowID() };
        // Gives the editor the audio side's own handle, which works because both run in one
        // process.
        const LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, plugin.handle };
        const LV2_Feature resize { LV2_UI__resize, &resizeFeature };
        const LV2_Feature touch { LV2_UI__touch, &touchFeature };
        const LV2_Options_Option options[] {
            { LV2_OPTIONS_INSTANCE, 0, plugin.map (LV2_UI__scaleFactor), sizeof (scaleFactor), plugin.map (LV2_ATOM__Float), &scaleFactor },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
        };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, (void*) options };
        const LV2_Feature* const features[] { &mapFeature, &parentFeature, &instanceFeature, &resize, &touch, &optionsFeature, nullptr };

        LV2UI_Widget widget = nullptr;
        const auto path = plugin.bundle.getFullPathName() + "/";
        // Control ports take floats (protocol 0); nothing else is written to this plug-in.
        const auto write = [] (LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t protocol, const void* buffer)
        {
            auto& written = static_cast<Editor*> (self)->onPortWrite;
            if (written && protocol == 0 && size == sizeof (float))
                written (port, *static_cast<const float*> (buffer));
        };
        // Passing this as the controller is what lets write find its Editor again.
        uiHandle = uiDescriptor->instantiate (uiDescriptor, plugin.descriptor->URI, path.toRawUTF8(), write, this, &widget, features);
        if (uiHandle == nullptr)
        {
            error = "the LV2 editor refused to be instantiated";
            return;
        }

        if (uiDescriptor->extension_data != nullptr)
            idleInterface = static_cast<const LV2UI_Idle_Interface*> (uiDescriptor->extension_data (LV2_UI__idleInterface));
        // The timer starts only with an idle interface, so timerCallback() can use the pointer
        // without a test.
        if (idleInterface != nullptr)
            startTimerHz (idleHz);
    }

    Editor::~Editor()
    {
        // Stopped before cleanup, so that no idle call can reach a handle already released.
        stopTimer();
        if (uiHandle != nullptr)
            uiDescriptor->cleanup (uiHandle);
    }

    void Editor::resized()
    {
        embedded.setBounds (getLocalBounds());
    }

    bool Editor::portChanged (uint32_t port, float value)
    {
        // Before the editor is made the value is not kept for later; false tells the caller to
        // send it again.
        if (uiHandle == nullptr)
            return false;
        // Protocol 0 stands for a single float, so the size must be that of a float. The value is
        // a local and is lent only for the call.
        uiDescriptor->port_event (uiHandle, port, sizeof value, 0, &value);
        return true;
    }

    const LV2_Options_Interface* Editor::optionsInterface() const
    {
        if (uiHandle == nullptr || uiDescriptor->extension_data == nullptr)
            return nullptr;
        return static_cast<const LV2_Options_Interface*> (uiDescriptor->extension_data (LV2_OPTIONS__interface));
    }

    bool Editor::setScaleFactor (float scale)
    {
        auto* options = optionsInterface();
        if (options == nullptr)
            return false;

        const LV2_Options_Option set[] {
            { LV2_OPTIONS_INSTANCE, 0, plugin.map (LV2_UI__scaleFactor), sizeof scale, plugin.map (LV2_ATOM__Float), &scale },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
        };
        // False covers a refusal here as well as an editor without the options interface above.
        return options->set (uiHandle, set) == LV2_OPTIONS_SUCCESS;
    }

    std::optional<float> Editor::getScaleFactor()
    {
        auto* options = optionsInterface();
        // Only the key is filled in; the editor answers by writing size, type and value into the
        // same entry.
        LV2_Options_Option get[] {
            { LV2_OPTIONS_INSTANCE, 0, plugin.map (LV2_UI__scaleFactor), 0, 0, nullptr },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
        };
        if (options == nullptr || options->get (uiHandle, get) != LV2_OPTIONS_SUCCESS || get[0].type != plugin.map (LV2_ATOM__Float)
            || get[0].size != sizeof (float) || get[0].value == nullptr)
            return std::nullopt;
        // Reached only when the answer is a float of the right size. The pointer belongs to the
        // editor, so the value is copied out at once.
        return *static_cast<const float*> (get[0].value);
    }

    void Editor::timerCallback()
    {
        idleInterface->idle (uiHandle);
    }
}
