#include "common/WindowsApi.h"

#include <initguid.h> // defines the UI Automation GUIDs in this file
#include <uiautomation.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>

// The editor from the Windows bundle in a real window under Wine, read as a screen reader reads
// it: through UI Automation's client interface, in another process than the one showing it.
namespace
{
    constexpr int patienceMs = 30000;

    // Releases a COM pointer when it goes.
    template <typename T>
    struct Com
    {
        ~Com() { if (p != nullptr) p->Release(); }
        T* p = nullptr;
    };

    juce::String text (BSTR s)
    {
        const juce::String result (s != nullptr ? juce::String (s) : juce::String());
        SysFreeString (s);
        return result;
    }

    // Every element under element, depth first, as name and value ("(none)" without a value).
    void collect (IUIAutomationTreeWalker& walker, IUIAutomationElement& element,
                  std::vector<std::pair<juce::String, juce::String>>& into)
    {
        Com<IUIAutomationElement> child;
        walker.GetFirstChildElement (&element, &child.p);
        while (child.p != nullptr)
        {
            BSTR name = nullptr;
            child.p->get_CurrentName (&name);
            juce::String value ("(none)");
            Com<IUIAutomationValuePattern> pattern;
            if (SUCCEEDED (child.p->GetCurrentPatternAs (UIA_ValuePatternId, IID_IUIAutomationValuePattern, (void**) &pattern.p))
                && pattern.p != nullptr)
            {
                BSTR v = nullptr;
                if (SUCCEEDED (pattern.p->get_CurrentValue (&v)))
                    value = text (v);
            }
            into.emplace_back (text (name), value);
            collect (walker, *child.p, into);

            Com<IUIAutomationElement> next;
            walker.GetNextSiblingElement (child.p, &next.p);
            std::swap (child.p, next.p);
        }
    }
}

TEST (WindowsEditor, UiAutomationReadsTheControlsNamesAndValues)
{
    const auto done = juce::File::createTempFile ("done");
    juce::ChildProcess shot;
    ASSERT_TRUE (shot.start (juce::StringArray { KRUMB_EDITOR_SHOT_PATH, juce::File::createTempFile ("uia.png").getFullPathName(),
                                                 "--plugin", KRUMB_BUNDLE_PATH, "--hold-until", done.getFullPathName() }));

    HWND window = nullptr;
    for (int waited = 0; waited < patienceMs && window == nullptr; waited += 100)
    {
        window = FindWindowW (nullptr, L"Krumb");
        if (window == nullptr)
            juce::Thread::sleep (100);
    }

    std::vector<std::pair<juce::String, juce::String>> elements;
    if (window != nullptr)
    {
        CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED);
        Com<IUIAutomation> automation;
        Com<IUIAutomationElement> root;
        Com<IUIAutomationTreeWalker> walker;
        if (SUCCEEDED (CoCreateInstance (CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation, (void**) &automation.p))
            && SUCCEEDED (automation.p->ElementFromHandle (window, &root.p)) && root.p != nullptr
            && SUCCEEDED (automation.p->get_RawViewWalker (&walker.p)))
            collect (*walker.p, *root.p, elements);
    }

    done.create();
    shot.waitForProcessToFinish (patienceMs);
    done.deleteFile();
    ASSERT_NE (window, nullptr) << "the editor's window did not appear";

    juce::StringArray seen;
    std::map<juce::String, juce::String> values;
    for (const auto& [name, value] : elements)
    {
        seen.add (name + " = " + value);
        values[name] = value;
    }

    const std::map<juce::String, juce::String> expected {
        { "Preset", "Init" }, { "Twist", "50 %" }, { "Repeat", "50 %" }, { "Pitch", "50 %" },
        { "Reverse", "30 %" }, { "Growl", "30 %" }, { "Air", "25 %" }, { "Mix", "100 %" },
        { "Out", "0.0 dB" }, { "On", "On" }, { "Bypass", "Off" },
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ (values.count (name) ? values[name] : juce::String ("(missing)"), value)
            << name << "; UI Automation saw: " << seen.joinIntoString ("; ");
}
