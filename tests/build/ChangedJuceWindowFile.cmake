# Run in script mode by CTest: a JUCE whose Linux window file no longer holds a text the build
# substitutes (here the frame's repaint call, renamed) stops the configure with a message naming
# the file and the text. WORK_DIR: an empty folder for the stand-in JUCE modules.
set(real_file ${REAL_JUCE_MODULES_DIR}/juce_gui_basics/native/juce_linux_Windowing.cpp)
file(READ ${real_file} windowing)
string(REPLACE "repainter->dispatchDeferredRepaints();" "repainter->dispatchPendingRepaints();" windowing "${windowing}")
file(WRITE ${WORK_DIR}/modules/juce_gui_basics/native/juce_linux_Windowing.cpp "${windowing}")

set(JUCE_MODULES_DIR ${WORK_DIR}/modules)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/IdleWindowRepaints.cmake)
krumb_use_idle_window_repaints(no_target)
message("the changed file was accepted")
