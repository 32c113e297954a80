/*
 * Keeps one flat list of preset files, factory ones first, and lets the user step through it, pick
 * from a menu, save and delete. Positions in that list tie the code together: an index below
 * numFactoryEntries means a factory preset, and a menu ID is the index plus one. Menu and dialog
 * results arrive later through callbacks, so one method opens the menu or dialog and another
 * handles its result. Presets are loaded, saved and deleted by the processor, and
 * refreshPresetDisplay then copies the current name and match state to the preset pill.
 */
#include "KrumbAudioProcessorEditor.h"

#include "presets/PresetFormat.h"
#include "presets/PresetListing.h"
#include "processor/KrumbAudioProcessor.h"

namespace
{
    // A dialog that takes the keyboard whenever it comes to the front without it (a window
    // manager may leave the keyboard with the window that opened the dialog): into its name
    // field if it has one, so typed text reaches it.
    struct PresetDialog : juce::AlertWindow
    {
        using juce::AlertWindow::AlertWindow;

        void broughtToFront() override
        {
            // Focus already inside the dialog stays where it is; otherwise raising the window
            // could pull it off a button the user had tabbed to.
            if (! isCurrentlyModal() || hasKeyboardFocus (true))
                return;

            if (auto* field = getTextEditor (nameField))
                field->grabKeyboardFocus();
            else
                grabKeyboardFocus();
        }

        static constexpr const char* nameField = "name";
    };
}

void KrumbAudioProcessorEditor::rebuildPresetList()
{
    presetFiles.clear();

    const auto factoryFolder = processorRef.getFactoryPresetFolder();
    for (const auto& name : KrumbAudioProcessor::getFactoryPresetNames())
    {
        const auto file = factoryFolder.getChildFile (PresetFormat::fileNameFor (name));
        if (file.existsAsFile())
            presetFiles.add (file);
    }
    // Counted from the files found, not from the names, because missing factory files are skipped.
    // It is also the index of the first user preset.
    numFactoryEntries = presetFiles.size();

    presetFiles.addArray (PresetListing::presetFilesIn (processorRef.getUserPresetFolder()));
}

void KrumbAudioProcessorEditor::refreshPresetDisplay()
{
    const auto name = processorRef.getCurrentPreset().name;
    const bool match = processorRef.matchesBaseline();
    // The timer calls this at each tick, so the pill and the double-click defaults are touched
    // only when the name or the match state has changed.
    if (name == lastPresetName && match == lastMatchesBaseline)
        return;

    lastPresetName = name;
    lastMatchesBaseline = match;

    const auto text = name.toUpperCase();
    if (text != presetPill.text || match != presetPill.presetMatches || name != presetPill.presetName)
    {
        presetPill.text = text;
        presetPill.presetMatches = match;
        presetPill.presetName = name;
        presetPill.showChanges();
    }

    updateDoubleClickDefaults();
    shownChangedSinceTick = true;
}

void KrumbAudioProcessorEditor::loadPresetAt (int index)
{
    if (! juce::isPositiveAndBelow (index, presetFiles.size()))
        return;

    if (processorRef.loadPresetFile (presetFiles.getReference (index), index < numFactoryEntries))
    {
        refreshPresetDisplay();
        // refreshPresetDisplay skips this step when name and match state are unchanged, as when
        // the preset on show is loaded again unedited.
        updateDoubleClickDefaults();
    }
}

void KrumbAudioProcessorEditor::stepPreset (int delta)
{
    if (presetFiles.isEmpty())
        return;

    const auto current = PresetFormat::fileStemFor (processorRef.getCurrentPreset().name);
    // If no file bears the current preset's name, stepping starts from entry 0: with several
    // files, forward loads entry 1 and back loads the last one.
    int index = 0;
    for (int i = 0; i < presetFiles.size(); ++i)
    {
        if (presetFiles.getReference (i).getFileNameWithoutExtension() == current)
        {
            index = i;
            break;
        }
    }

    const int n = presetFiles.size();
    // Wraps at both ends. The second modulo is needed because % keeps the sign: with n = 5, index
    // 0 and delta -1, -1 % 5 is -1, plus 5 is 4, and 4 % 5 is 4.
    loadPresetAt (((index + delta) % n + n) % n);
}

juce::PopupMenu KrumbAudioProcessorEditor::buildPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&krumbLookAndFeel);

    const auto preset = processorRef.getCurrentPreset();
    const auto current = PresetFormat::fileStemFor (preset.name);
    auto addEntries = [&] (int from, int to)
    {
        for (int i = from; i < to; ++i)
        {
            const auto name = presetFiles.getReference (i).getFileNameWithoutExtension();
            // IDs start at 1 because a popup menu reports 0 when it is dismissed without a choice.
            menu.addItem (i + 1, name, true, name == current);
        }
    };

    menu.addSectionHeader ("FACTORY");
    addEntries (0, numFactoryEntries);

    if (presetFiles.size() > numFactoryEntries)
    {
        menu.addSeparator();
        menu.addSectionHeader ("YOUR PRESETS");
        addEntries (numFactoryEntries, presetFiles.size());
    }

    menu.addSeparator();
    menu.addItem (savePresetItemId, "Save preset...", true, false);
    menu.addItem (deletePresetItemId, "Delete preset", ! preset.isFactory, false);
    return menu;
}

void KrumbAudioProcessorEditor::showPresetMenu()
{
    // The list is read afresh before the IDs are given out, since presetMenuFinished turns the
    // chosen ID back into an index into this same list.
    rebuildPresetList();
    buildPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetPill).withMinimumWidth (170),
                                     presetMenuCallback());
}

std::function<void (int)> KrumbAudioProcessorEditor::presetMenuCallback()
{
    return [safeThis = SafePointer<KrumbAudioProcessorEditor> (this)] (int result)
    {
        if (safeThis != nullptr)
            safeThis->presetMenuFinished (result);
    };
}

void KrumbAudioProcessorEditor::presetMenuFinished (int result)
{
    // A dismissed menu returns 0, which matches none of the branches, so nothing happens.
    if (result >= 1 && result <= presetFiles.size())
        loadPresetAt (result - 1);
    else if (result == savePresetItemId)
        showSaveDialog();
    else if (result == deletePresetItemId)
        confirmDeletePreset();
}

void KrumbAudioProcessorEditor::showSaveDialog()
{
    auto* dialog = new PresetDialog ("Save preset", "Name your krumb:", juce::MessageBoxIconType::NoIcon, this);
    const auto preset = processorRef.getCurrentPreset();
    dialog->addTextEditor (PresetDialog::nameField, preset.isFactory ? juce::String() : preset.name, "Preset name", false);
    // Capturing plain this is enough here, because runDialog calls the function only while its
    // SafePointer to the editor is still set.
    runDialog (dialog, "Save", [this] (int result, juce::AlertWindow& d)
    {
        saveDialogFinished (result, d.getTextEditorContents (PresetDialog::nameField));
    });
}

void KrumbAudioProcessorEditor::runDialog (juce::AlertWindow* dialog, const juce::String& confirmText,
                                           std::function<void (int, juce::AlertWindow&)> onResult)
{
    dialog->addButton (confirmText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The framework deletes the dialog once it is dismissed; the result reaches this editor
    // only while it still exists.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (
        [safeThis = SafePointer<KrumbAudioProcessorEditor> (this), safeDialog = SafePointer<juce::AlertWindow> (dialog),
         onResult = std::move (onResult)] (int result)
        {
            if (safeDialog == nullptr)
                return;
            if (safeThis != nullptr)
                onResult (result, *safeDialog);
            safeDialog->setVisible (false);

            // The keyboard goes back where the dialog came from, so keyboard work can go on.
            if (safeThis != nullptr)
                safeThis->presetPill.grabKeyboardFocus();
        }), true);

    // Entering the modal state gives the keyboard to the first button; a name is typed first.
    if (auto* field = dialog->getTextEditor (PresetDialog::nameField))
        field->grabKeyboardFocus();
}

void KrumbAudioProcessorEditor::saveDialogFinished (int result, const juce::String& typedName)
{
    if (result != 1)
        return;

    // A name of nothing but spaces becomes empty and saves nothing.
    const auto name = typedName.trim();
    if (name.isEmpty())
        return;

    // The list and the display are brought up to date only if the preset's file exists after the
    // save.
    if (processorRef.saveUserPreset (name).existsAsFile())
    {
        rebuildPresetList();
        refreshPresetDisplay();
        updateDoubleClickDefaults();
    }
}

void KrumbAudioProcessorEditor::confirmDeletePreset()
{
    const auto preset = processorRef.getCurrentPreset();
    if (preset.isFactory)
        return;

    const auto& name = preset.name;
    const auto file = processorRef.getUserPresetFolder().getChildFile (PresetFormat::fileNameFor (name));

    auto* dialog = new PresetDialog ("Delete preset", "Delete '" + name + "'? This can't be undone.",
                                          juce::MessageBoxIconType::WarningIcon, this);
    // The file is fixed when the question is asked, so the answer applies to the preset named in
    // the dialog even if another one has been loaded meanwhile.
    runDialog (dialog, "Delete", [this, file] (int result, juce::AlertWindow&) { deleteDialogFinished (result, file); });
}

void KrumbAudioProcessorEditor::deleteDialogFinished (int result, const juce::File& file)
{
    // The order matters: deleteUserPreset runs only once the result is known to be 1, the confirm
    // button.
    if (result != 1 || ! processorRef.deleteUserPreset (file))
        return;

    rebuildPresetList();
    // The first remaining entry takes the deleted preset's place. Factory files come first in the
    // list, so entry 0 is a factory preset exactly when numFactoryEntries is above 0. With an
    // empty list nothing is loaded.
    if (! presetFiles.isEmpty() && processorRef.loadPresetFile (presetFiles.getReference (0), numFactoryEntries > 0))
    {
        refreshPresetDisplay();
        updateDoubleClickDefaults();
    }
}
