# Fails when a source under DIR includes a JUCE header (used for dsp/ and the engine in product/Engine).
file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](juce_|JuceHeader)")
    if(hits)
        message(FATAL_ERROR "${source} includes JUCE (${hits}); the DSP library must stay JUCE-free.")
    endif()
endforeach()
