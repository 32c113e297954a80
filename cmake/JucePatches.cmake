# The build's changes to JUCE's own behaviour: unified diffs in juce-patches/, with paths relative
# to JUCE's modules folder, each explained at its top and in docs/framework.md. JUCE's folder is
# never touched: a patched unit is a copy in the build tree, next to copies of the files its
# patches change, and finds every other file of its module in JUCE's folder. Configure stops,
# naming the patch and the files, when a patch does not apply exactly (another JUCE version).

set(KRUMB_JUCE_PATCHES_DIR ${CMAKE_CURRENT_LIST_DIR}/../juce-patches)
get_filename_component(KRUMB_JUCE_PATCHES_DIR ${KRUMB_JUCE_PATCHES_DIR} ABSOLUTE)

find_program(KRUMB_PATCH_PROGRAM patch)
if(NOT KRUMB_PATCH_PROGRAM)
    message(FATAL_ERROR "The build patches copies of JUCE files with 'patch', which is not installed")
endif()

# krumb_write_patched_juce_files(<copy dir> <patched files var> <patch>...): copies the files the
# patches change from JUCE_MODULES_DIR into <copy dir> (keeping their paths under the modules
# folder) with the patches applied in order; the copies' paths go in <patched files var>. A copy
# is only rewritten when its text changes, so a configure recompiles nothing that is the same.
# Needs no target: it runs in script mode too.
function(krumb_write_patched_juce_files copy_dir files_var)
    set(staging ${copy_dir}.staging)
    file(REMOVE_RECURSE ${staging})
    set(paths)
    foreach(patch IN LISTS ARGN)
        set(patch_file ${KRUMB_JUCE_PATCHES_DIR}/${patch})
        file(STRINGS ${patch_file} new_file_lines REGEX "^\\+\\+\\+ b/")
        set(patch_paths)
        foreach(line IN LISTS new_file_lines)
            string(REGEX REPLACE "^\\+\\+\\+ b/([^\t]*).*$" "\\1" path "${line}")
            list(APPEND patch_paths ${path})
            if(NOT path IN_LIST paths)
                list(APPEND paths ${path})
                # JUCE's files end their lines with CR LF; the patches are written against LF.
                file(READ ${JUCE_MODULES_DIR}/${path} text)
                string(REPLACE "\r\n" "\n" text "${text}")
                file(WRITE ${staging}/${path} "${text}")
            endif()
        endforeach()
        execute_process(
            COMMAND ${KRUMB_PATCH_PROGRAM} --batch --forward --fuzz=0 --no-backup-if-mismatch
                    --reject-file=- -p1 -d ${staging} -i ${patch_file}
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            list(TRANSFORM patch_paths PREPEND "${JUCE_MODULES_DIR}/")
            string(REPLACE ";" ", " patch_paths "${patch_paths}")
            message(FATAL_ERROR "juce-patches/${patch} does not apply to ${patch_paths} "
                "(another JUCE version?); the patch needs updating for it:\n${output}")
        endif()
    endforeach()

    set(copies)
    foreach(path IN LISTS paths)
        configure_file(${staging}/${path} ${copy_dir}/${path} COPYONLY)
        list(APPEND copies ${copy_dir}/${path})
    endforeach()
    file(REMOVE_RECURSE ${staging})
    set(${files_var} ${copies} PARENT_SCOPE)
endfunction()

# krumb_patch_juce_unit(<target> <module>/<unit>.cpp <patch>...): <target> compiles a copy of the
# JUCE unit that includes the patched files, in place of JUCE's own, which leaves the module's
# interface library. The copy is added to the global property KRUMB_PATCHED_JUCE_UNITS, for the
# compile options JUCE's units share. Call it once per unit with all of that unit's patches, from
# the folder that defines <target>.
function(krumb_patch_juce_unit target unit)
    string(REGEX MATCH "^[^/]+" module "${unit}")
    get_filename_component(unit_name ${unit} NAME_WE)
    set(copy_dir ${CMAKE_BINARY_DIR}/juce-patched/${unit_name})

    foreach(patch IN LISTS ARGN)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KRUMB_JUCE_PATCHES_DIR}/${patch})
    endforeach()
    krumb_write_patched_juce_files(${copy_dir} patched_files ${ARGN})
    configure_file(${JUCE_MODULES_DIR}/${unit} ${copy_dir}/${unit} COPYONLY)

    # Includes by quotes look beside the including file first (the patched copies), then in the
    # JUCE folders the originals lie in.
    set(include_options -iquote ${JUCE_MODULES_DIR}/${module})
    foreach(file IN LISTS patched_files)
        file(RELATIVE_PATH path ${copy_dir} ${file})
        get_filename_component(folder ${JUCE_MODULES_DIR}/${path} DIRECTORY)
        list(APPEND include_options -iquote ${folder})
    endforeach()
    set(copied_unit ${copy_dir}/${unit})
    set_property(SOURCE ${copied_unit} APPEND PROPERTY COMPILE_OPTIONS ${include_options})
    set_property(SOURCE ${copied_unit} APPEND PROPERTY OBJECT_DEPENDS ${patched_files})

    # JUCE lists a module's units on an interface library named after the unit (the plug-in
    # clients' juce_audio_plugin_client_<format>) or after the module.
    set(holder ${unit_name})
    if(NOT TARGET ${holder})
        set(holder ${module})
    endif()
    get_target_property(module_sources ${holder} INTERFACE_SOURCES)
    list(FIND module_sources ${JUCE_MODULES_DIR}/${unit} index)
    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's ${holder} does not list ${JUCE_MODULES_DIR}/${unit}; "
            "cmake/JucePatches.cmake needs updating for this JUCE version")
    endif()
    list(REMOVE_AT module_sources ${index})
    set_property(TARGET ${holder} PROPERTY INTERFACE_SOURCES ${module_sources})
    target_sources(${target} PRIVATE ${copied_unit})
    set_property(GLOBAL APPEND PROPERTY KRUMB_PATCHED_JUCE_UNITS ${copied_unit})
endfunction()
