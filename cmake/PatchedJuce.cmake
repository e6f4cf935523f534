# Builds every JUCE module target against a patched copy of Debian's JUCE module tree.
#
# Why: faults of JUCE 7.0.5's VST3 wrapper and audio file readers, each mended by one patch in patches/:
# - juce-7.0.5-vst3-channel-mapping-by-reference.patch: the wrapper copies each bus's channel mapping (it holds a
#   std::vector) on every processed block, so every block allocates and frees on the audio thread. JUCE 7.0.6 binds
#   the mapping by reference; the patch is that one-line change.
# - juce-7.0.5-vst3-private-state-size-check.patch: the wrapper trusts the size stored before the private section at
#   the end of a component state and reads that far outside the state; a project with a wrong size crashes the
#   host. The patch checks the size against the bytes present before anything is read.
# - juce-7.0.5-wav-reader-chunk-size-check.patch and juce-7.0.5-aiff-reader-chunk-size-check.patch: the WAV and
#   AIFF readers read metadata chunks into blocks as large as the chunk headers claim, so a file of a few bytes
#   that claims a 4 GB chunk makes them allocate 4 GB (and crash when that fails). The patches fail the reader on a
#   chunk that claims more than the stream holds and keep their walks within their chunks; the AIFF format also
#   refuses frames its reader cannot step through, and the WAV reader leaves out the XML chunks (the framework's
#   XML parser is not made for hostile text).
#
# How: include this file right after find_package(JUCE). At configure time the module tree is copied into the
# build tree, the patches are applied to the copy, and the JUCE module targets (sources, include folders, module
# paths) are pointed at the copy, so the plug-in, the tests and the tools all compile the same patched modules.
# A patch the tree already carries is skipped; when the tree carries them all, nothing is copied and the tree is
# used as it stands. Configuring fails when a patch neither applies nor is already applied.
#
# Drop a patch when Debian's juce-modules-source carries its change, and this file with the last of them.

if(NOT DEFINED JUCE_MODULES_DIR OR NOT IS_DIRECTORY "${JUCE_MODULES_DIR}")
    message(FATAL_ERROR "PatchedJuce.cmake: include it after find_package(JUCE), which sets JUCE_MODULES_DIR")
endif()

find_program(VELTRANE_PATCH_PROGRAM patch REQUIRED)

# Each patch, followed by the module file it changes (which decides when the copy is made again).
set(_veltrane_juce_patches
    "juce-7.0.5-vst3-channel-mapping-by-reference.patch"
    "juce_audio_processors/format_types/juce_VST3Common.h"
    "juce-7.0.5-vst3-private-state-size-check.patch"
    "juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp"
    "juce-7.0.5-wav-reader-chunk-size-check.patch"
    "juce_audio_formats/codecs/juce_WavAudioFormat.cpp"
    "juce-7.0.5-aiff-reader-chunk-size-check.patch"
    "juce_audio_formats/codecs/juce_AiffAudioFormat.cpp")
set(_veltrane_juce_system_tree "${JUCE_MODULES_DIR}")
set(_veltrane_juce_copy "${CMAKE_BINARY_DIR}/juce-modules")
set(_veltrane_juce_stamp "${_veltrane_juce_copy}/.veltrane-patched")

# Whether patch applies (forward) or is already in (reverse) under tree; -f never asks and never guesses.
function(_veltrane_juce_patch_check tree patch direction result)
    set(reverse "")
    if(direction STREQUAL "reverse")
        set(reverse "-R")
    endif()
    execute_process(
        COMMAND "${VELTRANE_PATCH_PROGRAM}" -p1 ${reverse} -f -s --dry-run -d "${tree}" -i "${patch}"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

set(_veltrane_juce_needed "")
set(_veltrane_juce_patched_files "")
set(_veltrane_juce_stamp_text "${_veltrane_juce_system_tree}\n")
list(LENGTH _veltrane_juce_patches _veltrane_juce_patch_items)
math(EXPR _veltrane_juce_last "${_veltrane_juce_patch_items} - 1")
foreach(index RANGE 0 ${_veltrane_juce_last} 2)
    math(EXPR file_index "${index} + 1")
    list(GET _veltrane_juce_patches ${index} patch_name)
    list(GET _veltrane_juce_patches ${file_index} patched_file)
    set(patch "${CMAKE_CURRENT_LIST_DIR}/patches/${patch_name}")
    # An edited patch configures the build again.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}")
    list(APPEND _veltrane_juce_patched_files "${patched_file}")
    _veltrane_juce_patch_check("${_veltrane_juce_system_tree}" "${patch}" reverse has_fix)
    if(has_fix)
        message(STATUS "JUCE modules in ${_veltrane_juce_system_tree} already carry ${patch_name}: it can be dropped")
        continue()
    endif()
    _veltrane_juce_patch_check("${_veltrane_juce_system_tree}" "${patch}" forward applies)
    if(NOT applies)
        message(FATAL_ERROR "The JUCE patch ${patch} neither applies to nor is already applied in "
                            "${_veltrane_juce_system_tree}: check the JUCE version and update or drop the patch")
    endif()
    list(APPEND _veltrane_juce_needed "${patch}")
    file(SHA256 "${_veltrane_juce_system_tree}/${patched_file}" source_hash)
    file(SHA256 "${patch}" patch_hash)
    string(APPEND _veltrane_juce_stamp_text "${patched_file}\n${source_hash}\n${patch_name}\n${patch_hash}\n")
endforeach()

if(NOT _veltrane_juce_needed)
    message(STATUS "JUCE modules in ${_veltrane_juce_system_tree} carry every fix: using them as they are")
    return()
endif()

# The copy is made again whenever a patched file of the system tree or a patch changes.
set(_veltrane_juce_current_stamp "")
if(EXISTS "${_veltrane_juce_stamp}")
    file(READ "${_veltrane_juce_stamp}" _veltrane_juce_current_stamp)
endif()
if(NOT _veltrane_juce_current_stamp STREQUAL _veltrane_juce_stamp_text)
    message(STATUS "Copying the JUCE modules to ${_veltrane_juce_copy} and applying the fixes")
    file(REMOVE_RECURSE "${_veltrane_juce_copy}")
    # Timestamps are kept, so unchanged module files never look new to the build or the compiler cache.
    file(COPY "${_veltrane_juce_system_tree}/" DESTINATION "${_veltrane_juce_copy}")
    foreach(patch IN LISTS _veltrane_juce_needed)
        execute_process(
            COMMAND "${VELTRANE_PATCH_PROGRAM}" -p1 -f -s -d "${_veltrane_juce_copy}" -i "${patch}"
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "Applying ${patch} to ${_veltrane_juce_copy} failed")
        endif()
    endforeach()
    # Every file a patch touches looks new, also one that a dropped patch no longer changes: the build compiles
    # what includes it again.
    foreach(patched_file IN LISTS _veltrane_juce_patched_files)
        file(TOUCH "${_veltrane_juce_copy}/${patched_file}")
    endforeach()
    file(WRITE "${_veltrane_juce_stamp}" "${_veltrane_juce_stamp_text}")
endif()

# Point every JUCE module target at the copy. juce_add_module recorded the tree's path in these properties.
get_property(_veltrane_juce_targets DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
set(_veltrane_juce_properties
    INTERFACE_SOURCES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
    INTERFACE_JUCE_MODULE_SOURCES INTERFACE_JUCE_MODULE_HEADERS INTERFACE_JUCE_MODULE_PATH)
set(_veltrane_juce_redirected 0)
foreach(target IN LISTS _veltrane_juce_targets)
    if(NOT target MATCHES "^juce_")
        continue()
    endif()
    foreach(property IN LISTS _veltrane_juce_properties)
        get_target_property(value "${target}" "${property}")
        if(NOT value)
            continue()
        endif()
        string(FIND "${value}" "${_veltrane_juce_system_tree}" position)
        if(position GREATER_EQUAL 0)
            string(REPLACE "${_veltrane_juce_system_tree}" "${_veltrane_juce_copy}" value "${value}")
            set_target_properties("${target}" PROPERTIES "${property}" "${value}")
            math(EXPR _veltrane_juce_redirected "${_veltrane_juce_redirected} + 1")
        endif()
    endforeach()
endforeach()
if(_veltrane_juce_redirected EQUAL 0)
    message(FATAL_ERROR "PatchedJuce.cmake found no JUCE module target to point at the patched copy")
endif()

# Helpers that juce_add_plugin makes later read their sources from here.
set(JUCE_MODULES_DIR "${_veltrane_juce_copy}")
