// Writes the LV2 bundle's Turtle description from the parameter table, the port layout and the
// plug-in's settings, with nothing of the plug-in loaded: built for the machine that runs the
// build, it serves every platform the build targets.
//   krumb-lv2-turtle FOLDER URI NAME DESCRIPTION VENDOR HOMEPAGE MINOR MICRO BINARY
// writes FOLDER/manifest.ttl (what hosts read first: the plug-in, its UI and their files),
// FOLDER/dsp.ttl (the plug-in: identity, features, ports) and FOLDER/ui.ttl (the X11 UI: what
// it needs of the host and offers it).
#include "Lv2Ports.h"
#include "Lv2UiUri.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>

namespace
{
    struct Settings
    {
        std::string uri, name, description, vendor, homepage, minorVersion, microVersion, binary, uiUri;
    };

    // The shortest decimal text that reads back as the same float.
    std::string number (float value)
    {
        for (int digits = 1; digits <= 9; ++digits)
        {
            char text[32];
            std::snprintf (text, sizeof (text), "%.*g", digits, (double) value);
            if (std::strtof (text, nullptr) == value)
                return text;
        }
        return std::to_string (value);
    }

    std::string quoted (const std::string& text)
    {
        std::string result = "\"";
        for (const char c : text)
        {
            if (c == '"' || c == '\\')
                result += '\\';
            result += c;
        }
        return result + "\"";
    }

    const char* const prefixes =
        "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
        "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
        "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
        "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
        "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
        "@prefix param: <http://lv2plug.in/ns/ext/parameters#> .\n"
        "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
        "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
        "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
        "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
        "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
        "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n\n";

    std::string manifest (const Settings& s)
    {
        std::ostringstream out;
        out << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
               "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
               "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n\n"
            << "<" << s.uri << ">\n"
               "\ta lv2:Plugin ;\n"
               "\tlv2:binary <" << s.binary << "> ;\n"
               "\tui:ui <" << s.uiUri << "> ;\n"
               "\trdfs:seeAlso <dsp.ttl> .\n\n"
            // The UI lives in the plug-in's own library: the editor and the plug-in instance the
            // host hands it share one copy of the framework.
            << "<" << s.uiUri << ">\n"
               "\ta ui:X11UI ;\n"
               "\tui:binary <" << s.binary << "> ;\n"
               "\trdfs:seeAlso <ui.ttl> .\n";
        return out.str();
    }

    // The editor needs the host's window, its idle calls (which run the editor's messages) and the
    // plug-in instance itself (instance access: the preset bar and the editor's scale); without
    // them a host shows its own controls for the ports. It uses the host's resize, touch and
    // options where given, and offers idle calls, a resize and the scale factor option.
    std::string ui (const Settings& s)
    {
        std::ostringstream out;
        out << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
               "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
               "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n"
               "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n"
            << "<" << s.uiUri << ">\n"
               "\tlv2:requiredFeature ui:idleInterface , ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
               "\tlv2:optionalFeature ui:resize , ui:touch , opts:options , urid:map ;\n"
               "\tlv2:extensionData ui:idleInterface , ui:resize , opts:interface ;\n"
               "\topts:supportedOption ui:scaleFactor .\n";
        return out.str();
    }

    void audioPort (std::ostream& out, uint32_t index, bool input, int channel, const std::string& group)
    {
        out << "\t[\n\t\ta lv2:AudioPort , " << (input ? "lv2:InputPort" : "lv2:OutputPort") << " ;\n"
            << "\t\tlv2:index " << index << " ;\n"
            << "\t\tlv2:symbol \"audio_" << (input ? "in_" : "out_") << channel << "\" ;\n"
            << "\t\tlv2:name \"Audio " << (input ? "In " : "Out ") << channel << "\" ;\n"
            << "\t\tpg:group <" << group << "> ;\n"
            << "\t\tlv2:designation " << (channel == 1 ? "pg:left" : "pg:right") << "\n\t]";
    }

    void parameterPort (std::ostream& out, std::size_t index)
    {
        const auto& info = Parameters::table[index];
        out << "\t[\n\t\ta lv2:ControlPort , lv2:InputPort ;\n"
            << "\t\tlv2:index " << Lv2Ports::parameter (index) << " ;\n";

        if (index == Parameters::bypass)
        {
            // The host's bypass: its own switch, shown as its bypass button.
            out << "\t\tlv2:symbol \"enabled\" ;\n\t\tlv2:name \"Enabled\" ;\n"
                << "\t\tlv2:designation lv2:enabled ;\n\t\tlv2:portProperty lv2:toggled ;\n"
                << "\t\tlv2:default " << number (Lv2Ports::portValue (index, info.defaultValue))
                << " ;\n\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 1\n\t]";
            return;
        }

        out << "\t\tlv2:symbol " << quoted (info.id) << " ;\n\t\tlv2:name " << quoted (info.name) << " ;\n"
            << "\t\tlv2:default " << number (info.defaultValue) << " ;\n"
            << "\t\tlv2:minimum " << number (info.minimum) << " ;\n"
            << "\t\tlv2:maximum " << number (info.maximum);

        // Steps a host can move in, where they are coarse enough to step through.
        const auto steps = std::lround ((info.maximum - info.minimum) / info.step) + 1;
        if (steps <= 1000)
            out << " ;\n\t\tpprop:rangeSteps " << steps;
        if (index == Parameters::gain)
            out << " ;\n\t\tunits:unit units:db";
        out << "\n\t]";
    }

    std::string dsp (const Settings& s)
    {
        const auto input = s.uri + "#input", output = s.uri + "#output";
        std::ostringstream out;
        out << prefixes
            << "<" << s.uri << ">\n"
            << "\ta lv2:Plugin , lv2:DistortionPlugin ;\n"
            << "\tdoap:name " << quoted (s.name) << " ;\n"
            << "\tdoap:description " << quoted (s.description) << " ;\n"
            << "\tdoap:maintainer [\n\t\ta foaf:Person ;\n\t\tfoaf:name " << quoted (s.vendor)
            << " ;\n\t\tfoaf:homepage <" << s.homepage << ">\n\t] ;\n"
            << "\tlv2:minorVersion " << s.minorVersion << " ;\n"
            << "\tlv2:microVersion " << s.microVersion << " ;\n"
            << "\tlv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options , bufs:boundedBlockLength ;\n"
            << "\tlv2:extensionData state:interface , opts:interface ;\n"
            << "\topts:supportedOption bufs:nominalBlockLength , bufs:maxBlockLength , param:sampleRate ;\n"
            << "\tpg:mainInput <" << input << "> ;\n"
            << "\tpg:mainOutput <" << output << "> ;\n"
            << "\tlv2:port\n";

        audioPort (out, Lv2Ports::audioInLeft, true, 1, input);
        out << " ,\n";
        audioPort (out, Lv2Ports::audioInRight, true, 2, input);
        out << " ,\n";
        audioPort (out, Lv2Ports::audioOutLeft, false, 1, output);
        out << " ,\n";
        audioPort (out, Lv2Ports::audioOutRight, false, 2, output);
        for (std::size_t i = 0; i < Parameters::count; ++i)
        {
            out << " ,\n";
            parameterPort (out, i);
        }

        out << " ,\n\t[\n\t\ta lv2:ControlPort , lv2:OutputPort ;\n"
            << "\t\tlv2:index " << Lv2Ports::latency << " ;\n"
            << "\t\tlv2:symbol \"latency\" ;\n\t\tlv2:name \"Latency\" ;\n"
            << "\t\tlv2:designation lv2:latency ;\n"
            << "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer , lv2:connectionOptional , pprop:notOnGUI ;\n"
            << "\t\tunits:unit units:frame\n\t] ,\n"
            << "\t[\n\t\ta lv2:ControlPort , lv2:InputPort ;\n"
            << "\t\tlv2:index " << Lv2Ports::freeWheeling << " ;\n"
            << "\t\tlv2:symbol \"freeWheeling\" ;\n\t\tlv2:name \"Free Wheeling\" ;\n"
            << "\t\tlv2:designation lv2:freeWheeling ;\n"
            << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
            << "\t\tlv2:default 0 ;\n\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 1\n\t] .\n\n";

        for (const auto& [group, kind, symbol, label] : { std::make_tuple (input, "pg:InputGroup", "input", "Input"),
                                                          std::make_tuple (output, "pg:OutputGroup", "output", "Output") })
            out << "<" << group << ">\n\ta " << kind << " , pg:StereoGroup ;\n"
                << "\tlv2:symbol \"" << symbol << "\" ;\n\trdfs:label \"" << label << "\" .\n\n";

        return out.str();
    }

    bool write (const std::string& path, const std::string& text)
    {
        std::ofstream file (path, std::ios::binary);
        file << text;
        return file.good();
    }
}

int main (int argc, char** argv)
{
    if (argc != 10)
    {
        std::cerr << "usage: krumb-lv2-turtle FOLDER URI NAME DESCRIPTION VENDOR HOMEPAGE MINOR MICRO BINARY\n";
        return 2;
    }

    const std::string folder = argv[1];
    const Settings settings { argv[2], argv[3], argv[4], argv[5], argv[6], argv[7], argv[8], argv[9], argv[2] + std::string (Lv2UiUri::suffix) };
    if (! write (folder + "/manifest.ttl", manifest (settings)) || ! write (folder + "/dsp.ttl", dsp (settings))
        || ! write (folder + "/ui.ttl", ui (settings)))
    {
        std::cerr << "krumb-lv2-turtle: cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
