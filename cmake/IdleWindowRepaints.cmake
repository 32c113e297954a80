# JUCE 7.0.5's Linux window (juce_linux_Windowing.cpp) runs a timer at the display's refresh rate
# for its whole life, to hand its collected repaints to the X server once a frame. With nothing to
# paint that wakes the process's message thread (for a plug-in's editor, the host's) 60 times a
# second or more, for nothing. The shared code builds juce_gui_basics from a copy of its unit in
# the build tree whose windowing file has three substitutions: the timer stops after a frame with
# nothing left to paint and no v-blank listener, sending what that frame drew to the X server at
# once, and the next repaint starts it again. What is painted stays as it was, and a repaint after
# a pause is painted one frame later, as before. (A v-blank listener added while the timer rests
# would wait for the next repaint; no component in this project listens to v-blanks.)
#
# krumb_use_idle_window_repaints(TARGET): the target's juce_gui_basics unit is the copy, named in
# KRUMB_JUCE_GUI_BASICS_UNIT. Linux only; configure stops if the JUCE file no longer holds exactly
# the text each substitution replaces.

set(KRUMB_JUCE_GUI_BASICS_DIR ${JUCE_MODULES_DIR}/juce_gui_basics)

# Replaces the one occurrence of OLD in the variable named by TEXT_VAR with NEW.
function(krumb_substitute_once text_var old new)
    string(FIND "${${text_var}}" "${old}" first)
    string(FIND "${${text_var}}" "${old}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR
            "${KRUMB_JUCE_GUI_BASICS_DIR}/native/juce_linux_Windowing.cpp does not hold this text once, "
            "as JUCE 7.0.5's does (another JUCE version?); cmake/IdleWindowRepaints.cmake needs "
            "updating for it:\n${old}")
    endif()
    string(REPLACE "${old}" "${new}" result "${${text_var}}")
    set(${text_var} "${result}" PARENT_SCOPE)
endfunction()

function(krumb_use_idle_window_repaints target)
    set(original_unit ${KRUMB_JUCE_GUI_BASICS_DIR}/juce_gui_basics.cpp)
    set(copy_dir ${CMAKE_BINARY_DIR}/juce-idle-window/juce_gui_basics)
    file(READ ${KRUMB_JUCE_GUI_BASICS_DIR}/native/juce_linux_Windowing.cpp windowing)

    # A repaint wakes the resting timer.
    krumb_substitute_once(windowing
"            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));
"
"            repainter->repaint (area.getIntersection (bounds.withZeroOrigin()));

        if (! vBlankManager.isTimerRunning())
            updateVBlankTimer();
")
    # The repaint manager tells whether anything is left to paint.
    krumb_substitute_once(windowing
"        void repaint (Rectangle<int> area)
        {"
"        bool hasNothingToPaint() const  { return regionsNeedingRepaint.isEmpty(); }

        void repaint (Rectangle<int> area)
        {")
    # A frame that leaves nothing to paint and nobody listening lets the timer rest. What it just
    # painted may still wait in Xlib's output queue, which the next tick's look for the X server's
    # paint completions would have sent: it is sent now.
    krumb_substitute_once(windowing
"            repainter->dispatchDeferredRepaints();
    }"
"            repainter->dispatchDeferredRepaints();

        if (vBlankListeners.isEmpty() && (repainter == nullptr || repainter->hasNothingToPaint()))
        {
            vBlankManager.stopTimer();

            XWindowSystemUtilities::ScopedXLock xLock;
            X11Symbols::getInstance()->xFlush (XWindowSystem::getInstance()->getDisplay());
        }
    }")

    # The unit's copy finds the substituted file next to it and every other file of the module
    # in JUCE's own folder.
    file(WRITE ${copy_dir}/native/juce_linux_Windowing.cpp.new "${windowing}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${copy_dir}/native/juce_linux_Windowing.cpp.new
        ${copy_dir}/native/juce_linux_Windowing.cpp)
    file(REMOVE ${copy_dir}/native/juce_linux_Windowing.cpp.new)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${original_unit} ${copy_dir}/juce_gui_basics.cpp)
    set_property(SOURCE ${copy_dir}/juce_gui_basics.cpp APPEND PROPERTY COMPILE_OPTIONS
        -iquote ${KRUMB_JUCE_GUI_BASICS_DIR})
    set_property(SOURCE ${copy_dir}/juce_gui_basics.cpp APPEND PROPERTY OBJECT_DEPENDS
        ${copy_dir}/native/juce_linux_Windowing.cpp)

    get_target_property(module_sources juce_gui_basics INTERFACE_SOURCES)
    list(FIND module_sources ${original_unit} index)
    if(index EQUAL -1)
        message(FATAL_ERROR "juce_gui_basics does not list ${original_unit}; cmake/IdleWindowRepaints.cmake needs updating")
    endif()
    list(REMOVE_AT module_sources ${index})
    set_property(TARGET juce_gui_basics PROPERTY INTERFACE_SOURCES ${module_sources})
    target_sources(${target} PRIVATE ${copy_dir}/juce_gui_basics.cpp)
    set(KRUMB_JUCE_GUI_BASICS_UNIT ${copy_dir}/juce_gui_basics.cpp PARENT_SCOPE)
endfunction()
