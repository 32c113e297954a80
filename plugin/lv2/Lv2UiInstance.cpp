/*
 * Joins the editor to the LV2 host and to the plug-in instance in the same process. Edits leave
 * through callbacks set on the client, which become port writes and touches; the host's port
 * values come in through portEvent and go straight to the client. The scale starts from the host's
 * options and can change through setOptions. The client belongs to the plug-in instance, so that
 * instance must outlive the UI.
 */
#include "Lv2UiInstance.h"

#include "Lv2Features.h"
#include "Lv2Instance.h"
#include "Lv2Ports.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>

namespace
{
    // The parameter a control port carries, if it carries one.
    std::optional<int> parameterOf (uint32_t port)
    {
        // Port 3 is an audio output and gives nothing, port 4 gives parameter 0; latency and
        // free-wheeling lie past the last parameter.
        if (port < Lv2Ports::firstParameter || port >= Lv2Ports::parameter (Parameters::count))
            return std::nullopt;
        return (int) (port - Lv2Ports::firstParameter);
    }
}

Lv2UiInstance* Lv2UiInstance::create (LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                      const LV2_Feature* const* features)
{
    auto* parent = const_cast<void*> (Lv2Features::dataOf (features, LV2_UI__parent));
    auto* plugin = static_cast<Lv2Instance*> (const_cast<void*> (Lv2Features::dataOf (features, LV2_INSTANCE_ACCESS_URI)));
    // Without these four there is no UI and the host gets null. The map, resize and touch features
    // may be absent, so each is tested before use.
    if (parent == nullptr || plugin == nullptr || write == nullptr || widget == nullptr)
        return nullptr;

    Host host { write, controller, parent, plugin->getClient(),
                static_cast<const LV2_URID_Map*> (Lv2Features::dataOf (features, LV2_URID__map)),
                static_cast<const LV2UI_Resize*> (Lv2Features::dataOf (features, LV2_UI__resize)),
                static_cast<const LV2UI_Touch*> (Lv2Features::dataOf (features, LV2_UI__touch)),
                1.0f };

    // The host's interface scale, when it gives one.
    if (host.map != nullptr)
        if (auto* options = static_cast<const LV2_Options_Option*> (Lv2Features::dataOf (features, LV2_OPTIONS__options)))
            for (auto* option = options; option->key != 0; ++option)
                if (const auto scale = Lv2UiInstance::scaleFactorOf (*host.map, *option))
                    host.scale = *scale;

    auto* ui = new Lv2UiInstance (host);
    *widget = ui->editor.getNativeWindow();
    return ui;
}

// host and scale must stay declared before editor, which is constructed from them.
Lv2UiInstance::Lv2UiInstance (const Host& h)
    : host (h), scale (host.scale), editor (host.client.getProcessor(), host.parent, scale)
{
    host.client.setEditorChanges ({
        [this] (int index) { touchPort (index, true); },
        [this] (int index) { touchPort (index, false); },
        [this] (int index, float value) { writePort (index, value); },
    });

    // Only the grip asks the host for a size; the host's own sizes are never sent back.
    editor.onEditorResize = [this] (int width, int height)
    {
        if (host.resize != nullptr)
            host.resize->ui_resize (host.resize->handle, width, height);
    };
    if (host.resize != nullptr)
        host.resize->ui_resize (host.resize->handle, editor.getWidth(), editor.getHeight());
}

Lv2UiInstance::~Lv2UiInstance()
{
    // The callbacks hold a pointer to this object and the client lives on after it, so they have
    // to be taken away here.
    host.client.setEditorChanges ({});
}

void Lv2UiInstance::writePort (int parameter, float realValue) const
{
    // The enabled port is inverted: a bypass of 1 is written as 0. The format argument 0 below
    // stands for a plain float.
    const float value = Lv2Ports::portValue ((size_t) parameter, realValue);
    host.write (host.controller, Lv2Ports::parameter ((size_t) parameter), sizeof value, 0, &value);
}

void Lv2UiInstance::touchPort (int parameter, bool grabbed)
{
    // Recorded even without the host's touch feature, since portEvent relies on it to keep the
    // host's values from moving a control the user is holding.
    held[(size_t) parameter] = grabbed;
    if (host.touch != nullptr)
        host.touch->touch (host.touch->handle, Lv2Ports::parameter ((size_t) parameter), grabbed);
}

void Lv2UiInstance::portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    const auto parameter = parameterOf (port);
    if (! parameter || format != 0 || bufferSize != sizeof (float) || buffer == nullptr || held[(size_t) *parameter])
        return;

    auto& client = host.client;
    // An enabled port at 0 arrives here as a bypass of 1. Unlike run(), which only sets values,
    // this also publishes them.
    client.setValueFromHost (*parameter, Lv2Ports::realValue ((size_t) *parameter, *static_cast<const float*> (buffer)));
    client.publishHostValues();
}

void Lv2UiInstance::idle()
{
    // Has an effect only while a HostDrivenScope exists; it then runs the JUCE messages that are
    // ready on the host's thread.
    messageLoop->dispatchPending();
}

void Lv2UiInstance::resize (int width, int height)
{
    editor.setSize (width, height);
}

std::optional<float> Lv2UiInstance::scaleFactorOf (const LV2_URID_Map& map, const LV2_Options_Option& option)
{
    if (option.context != LV2_OPTIONS_INSTANCE || option.key != map.map (map.handle, LV2_UI__scaleFactor)
        || option.type != map.map (map.handle, LV2_ATOM__Float) || option.size != sizeof (float) || option.value == nullptr)
        return std::nullopt;

    const float scale = *static_cast<const float*> (option.value);
    // Written as a negation so that NaN is refused along with 0 and negative values.
    if (! (scale > 0.0f))
        return std::nullopt;
    return scale;
}

uint32_t Lv2UiInstance::getOptions (LV2_Options_Option* options) const
{
    if (host.map == nullptr)
        return LV2_OPTIONS_ERR_UNKNOWN;

    const auto scaleKey = host.map->map (host.map->handle, LV2_UI__scaleFactor);
    uint32_t status = LV2_OPTIONS_SUCCESS;
    for (auto* option = options; option->key != 0; ++option)
    {
        if (option->context != LV2_OPTIONS_INSTANCE || option->key != scaleKey)
        {
            // Status bits accumulate, so an unknown key is reported while the remaining options
            // are still answered.
            status |= LV2_OPTIONS_ERR_BAD_KEY;
            continue;
        }
        option->type = host.map->map (host.map->handle, LV2_ATOM__Float);
        option->size = sizeof scale;
        // The host gets the address of the member, not a copy: it is valid while this UI exists
        // and shows a scale set later.
        option->value = &scale;
    }
    return status;
}

uint32_t Lv2UiInstance::setOptions (const LV2_Options_Option* options)
{
    if (host.map == nullptr)
        return LV2_OPTIONS_ERR_UNKNOWN;

    // Options that hold no usable scale are passed over without an error, and a scale equal to the
    // current one causes no resize request.
    for (auto* option = options; option->key != 0; ++option)
        if (const auto newScale = scaleFactorOf (*host.map, *option); newScale && *newScale != scale)
        {
            // The editor keeps its own size at the new scale: the host has to be told the window's.
            scale = *newScale;
            editor.setScale (scale);
            if (host.resize != nullptr)
                host.resize->ui_resize (host.resize->handle, editor.getWidth(), editor.getHeight());
        }
    return LV2_OPTIONS_SUCCESS;
}
