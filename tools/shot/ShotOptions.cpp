#include "ShotOptions.h"

#include "common/CommandLine.h"
#include "host/PluginSearch.h"

const char* const ShotOptions::usage =
    "usage: krumb-editor-shot OUT.png [--scale S] [--content-scale S] [--resize WxH] [--play]\n"
    "                         [--hold-until FILE] [--window-size WxH] [--plugin PATH]\n"
    "                         [--lv2 PATH [--ports-to FILE] [--port INDEX=VALUE]]\n"
    "\n"
    "Opens the Krumb VST3 plug-in's editor in a window on the X display, as a DAW does, lets it\n"
    "run for a second and saves a screenshot of the window, taken from the X server, as OUT.png.\n"
    "\n"
    "  --scale S       open the editor at scale S (the plug-in keeps it within 0.6..1.3), set\n"
    "                  through the plug-in's state chunk as a host project carries it\n"
    "  --content-scale S\n"
    "                  hand the editor a content scale of S, as a host does that scales its\n"
    "                  plug-ins' windows itself (VST3's IPlugViewContentScaleSupport), on top of\n"
    "                  the desktop's scale (which the window takes from Windows' DPI setting)\n"
    "  --resize WxH    once the window is open, ask the editor for W x H (in the window's\n"
    "                  units), as a host does when its window's corner is dragged; the\n"
    "                  screenshot shows the size the editor took\n"
    "  --play          play the built-in drum loop through the plug-in in real time while the\n"
    "                  editor is open, as a host does while its transport runs\n"
    "  --hold-until FILE\n"
    "                  keep the window (titled Krumb) open until FILE exists, at most a minute,\n"
    "                  so that another program can work it, then take the screenshot\n"
    "  --window-size WxH\n"
    "                  once the window shows, have the X window manager resize it to W x H, as a\n"
    "                  user dragging its frame would, and give the editor that size as it is, as\n"
    "                  hosts such as Ardour do (without asking for the editor's size limits)\n"
    "  --plugin PATH   the Krumb.vst3 bundle or Krumb.clap module to load (default: the\n"
    "                  installed Krumb.vst3, see krumb-render --version)\n"
    "  --lv2 PATH      open the editor of this Krumb.lv2 bundle instead, hosted as LV2 hosts on\n"
    "                  Linux host it (idle calls 30 times a second; --content-scale gives the\n"
    "                  host's scale as the ui:scaleFactor option, --scale sets the scale in\n"
    "                  the plug-in's LV2 state); not with --play\n"
    "  --keys-to FILE  write each key the host's window receives (one the editor passed on or\n"
    "                  that came to the host directly) to FILE as a line, as JUCE names it\n"
    "  --ports-to FILE with --lv2, write what the editor sends the host for its control ports to\n"
    "                  FILE, a line each: 'write PORT VALUE', 'touch PORT on', 'touch PORT off'\n"
    "  --port INDEX=VALUE\n"
    "                  with --lv2, once the window shows, tell the editor that control port INDEX\n"
    "                  has the value VALUE, as a host does whose control or automation moved\n"
    "  --help          this text\n";

namespace
{
    juce::String positiveNumber (const char* option, const juce::String& value, std::optional<double>& target)
    {
        const auto number = CommandLine::parseNumber (value);
        if (! number || *number <= 0.0)
            return juce::String (option) + " needs a positive number, not '" + value + "'";
        target = *number;
        return {};
    }

    juce::String portValue (const juce::String& value, std::optional<std::pair<int, float>>& target)
    {
        const auto index = value.upToFirstOccurrenceOf ("=", false, false);
        const auto number = CommandLine::parseNumber (value.fromFirstOccurrenceOf ("=", false, false));
        if (! value.contains ("=") || index.isEmpty() || ! index.containsOnly ("0123456789") || ! number)
            return "--port needs a port and its value such as 4=0.75, not '" + value + "'";
        target = std::pair { index.getIntValue(), (float) *number };
        return {};
    }

    juce::String size (const char* option, const juce::String& value, std::optional<std::pair<int, int>>& target)
    {
        const auto width = value.upToFirstOccurrenceOf ("x", false, false), height = value.fromFirstOccurrenceOf ("x", false, false);
        if (! width.containsOnly ("0123456789") || ! height.containsOnly ("0123456789") || width.getIntValue() <= 0 || height.getIntValue() <= 0)
            return juce::String (option) + " needs a size such as 1000x900, not '" + value + "'";
        target = std::pair { width.getIntValue(), height.getIntValue() };
        return {};
    }
}

ShotOptions::Parsed ShotOptions::parse (const juce::StringArray& args)
{
    Parsed parsed;
    auto& options = parsed.options;
    std::optional<juce::File> bundle;

    const std::vector<CommandLine::Option> known {
        { "--play", false, [&] (const juce::String&) { options.play = true; return juce::String(); } },
        { "--plugin", true, [&] (const juce::String& value) { bundle = CommandLine::fileFromArgument (value); return juce::String(); } },
        { "--scale", true, [&] (const juce::String& value) { return positiveNumber ("--scale", value, options.scale); } },
        { "--content-scale", true, [&] (const juce::String& value) { return positiveNumber ("--content-scale", value, options.contentScale); } },
        { "--resize", true, [&] (const juce::String& value) { return size ("--resize", value, options.resizeTo); } },
        { "--hold-until", true, [&] (const juce::String& value) { options.holdUntil = CommandLine::fileFromArgument (value); return juce::String(); } },
        { "--window-size", true, [&] (const juce::String& value) { return size ("--window-size", value, options.windowSize); } },
        { "--lv2", true, [&] (const juce::String& value) { options.lv2Bundle = CommandLine::fileFromArgument (value); return juce::String(); } },
        { "--keys-to", true, [&] (const juce::String& value) { options.keysTo = CommandLine::fileFromArgument (value); return juce::String(); } },
        { "--ports-to", true, [&] (const juce::String& value) { options.portsTo = CommandLine::fileFromArgument (value); return juce::String(); } },
        { "--port", true, [&] (const juce::String& value) { return portValue (value, options.portEvent); } },
    };

    const auto commandLine = CommandLine::parse (args, known);
    options.help = commandLine.help;
    parsed.error = commandLine.error;

    if (options.help || parsed.error.isNotEmpty())
        return parsed;

    if (options.lv2Bundle && options.play)
    {
        parsed.error = "--lv2 plays no demo loop: no --play";
        return parsed;
    }

    if (! options.lv2Bundle && (options.portsTo || options.portEvent))
    {
        parsed.error = "--ports-to and --port are for an LV2 editor (--lv2)";
        return parsed;
    }

    if (commandLine.positional.size() != 1)
    {
        parsed.error = "expected one file name, OUT.png; see --help";
        return parsed;
    }

    options.output = CommandLine::fileFromArgument (commandLine.positional[0]);
    options.bundle = bundle ? *bundle : PluginSearch::find();
    return parsed;
}
