# Run in script mode by CTest: a JUCE whose Linux window file no longer holds the text a patch
# changes (here the frame's repaint call, renamed) stops the configure with a message naming the
# patch and the file. WORK_DIR: an empty folder for the stand-in JUCE modules.
cmake_minimum_required(VERSION 3.18)
set(file juce_gui_basics/native/juce_linux_Windowing.cpp)
file(READ ${REAL_JUCE_MODULES_DIR}/${file} windowing)
string(REPLACE "repainter->dispatchDeferredRepaints();" "repainter->dispatchPendingRepaints();" windowing "${windowing}")
file(WRITE ${WORK_DIR}/modules/${file} "${windowing}")

set(JUCE_MODULES_DIR ${WORK_DIR}/modules)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/JucePatches.cmake)
krumb_write_patched_juce_files(${WORK_DIR}/patched copies 0001-linux-window-repaint-timer-rests-while-idle.patch)
message("the changed file was accepted")
