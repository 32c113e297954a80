# One home for the built plug-ins: each format's bundle, the module inside it and where the build
# puts them (JUCE's own layout, which the scripts' bundle_path knows too). The format targets set
# KRUMB_BUNDLE to their bundle; the install and package steps and the tests read it there.
set(KRUMB_ARTEFACTS_DIR ${CMAKE_BINARY_DIR}/plugin/Krumb_artefacts/${CMAKE_BUILD_TYPE})

# The LV2 bundle: the DSP library and the Turtle files hosts read before they load it.
set(KRUMB_LV2_BUNDLE_DIR ${KRUMB_ARTEFACTS_DIR}/LV2/Krumb.lv2)
set(KRUMB_LV2_BINARY_NAME libKrumb${CMAKE_SHARED_MODULE_SUFFIX})

# The CLAP: one module file, Krumb.clap.
set(KRUMB_CLAP_DIR ${KRUMB_ARTEFACTS_DIR}/CLAP)

# krumb_bundle_of(<format> <variable>): the built bundle of Krumb_<format>, as a generator
# expression.
function(krumb_bundle_of format variable)
    set(${variable} "$<GENEX_EVAL:$<TARGET_PROPERTY:Krumb_${format},KRUMB_BUNDLE>>" PARENT_SCOPE)
endfunction()
