# Builds every JUCE module target against a patched copy of Debian's JUCE module tree.
#
# Why: JUCE 7.0.5's VST3 wrapper copies each bus's channel mapping (it holds a std::vector) on every processed
# block, so every block allocates and frees on the audio thread. JUCE 7.0.6 binds the mapping by reference;
# patches/juce-7.0.5-vst3-channel-mapping-by-reference.patch is that one-line change.
#
# How: include this file right after find_package(JUCE). At configure time the module tree is copied into the
# build tree, the patch is applied to the copy, and the JUCE module targets (sources, include folders, module
# paths) are pointed at the copy, so the plug-in, the tests and the tools all compile the same patched modules.
# When Debian's tree already carries the change (a JUCE from 7.0.6 on), nothing is copied and the tree is used
# as it stands; configuring fails when the patch neither applies nor is already applied.
#
# Drop this file, the patch and the include once Debian's juce-modules-source ships JUCE 7.0.6 or later.

if(NOT DEFINED JUCE_MODULES_DIR OR NOT IS_DIRECTORY "${JUCE_MODULES_DIR}")
    message(FATAL_ERROR "PatchedJuce.cmake: include it after find_package(JUCE), which sets JUCE_MODULES_DIR")
endif()

find_program(VELTRANE_PATCH_PROGRAM patch REQUIRED)

set(_veltrane_juce_patch "${CMAKE_CURRENT_LIST_DIR}/patches/juce-7.0.5-vst3-channel-mapping-by-reference.patch")
set(_veltrane_juce_system_tree "${JUCE_MODULES_DIR}")
set(_veltrane_juce_copy "${CMAKE_BINARY_DIR}/juce-modules")
set(_veltrane_juce_stamp "${_veltrane_juce_copy}/.veltrane-patched")

# Whether the patch applies (forward) or is already in (reverse) under tree; -f never asks and never guesses.
function(_veltrane_juce_patch_check tree direction result)
    set(reverse "")
    if(direction STREQUAL "reverse")
        set(reverse "-R")
    endif()
    execute_process(
        COMMAND "${VELTRANE_PATCH_PROGRAM}" -p1 ${reverse} -f -s --dry-run -d "${tree}" -i "${_veltrane_juce_patch}"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

_veltrane_juce_patch_check("${_veltrane_juce_system_tree}" reverse _veltrane_juce_has_fix)
if(_veltrane_juce_has_fix)
    message(STATUS "JUCE modules in ${_veltrane_juce_system_tree} already carry the VST3 channel-mapping fix: "
                   "using them as they are (cmake/PatchedJuce.cmake can be dropped)")
    return()
endif()

_veltrane_juce_patch_check("${_veltrane_juce_system_tree}" forward _veltrane_juce_applies)
if(NOT _veltrane_juce_applies)
    message(FATAL_ERROR "The JUCE patch ${_veltrane_juce_patch} neither applies to nor is already applied in "
                        "${_veltrane_juce_system_tree}: check the JUCE version and update or drop the patch")
endif()

# The copy is made again whenever the system tree's patched file or the patch changes.
file(SHA256 "${_veltrane_juce_system_tree}/juce_audio_processors/format_types/juce_VST3Common.h" _veltrane_juce_source_hash)
file(SHA256 "${_veltrane_juce_patch}" _veltrane_juce_patch_hash)
set(_veltrane_juce_stamp_text "${_veltrane_juce_system_tree}\n${_veltrane_juce_source_hash}\n${_veltrane_juce_patch_hash}\n")
set(_veltrane_juce_current_stamp "")
if(EXISTS "${_veltrane_juce_stamp}")
    file(READ "${_veltrane_juce_stamp}" _veltrane_juce_current_stamp)
endif()
if(NOT _veltrane_juce_current_stamp STREQUAL _veltrane_juce_stamp_text)
    message(STATUS "Copying the JUCE modules to ${_veltrane_juce_copy} and applying the VST3 channel-mapping fix")
    file(REMOVE_RECURSE "${_veltrane_juce_copy}")
    # Timestamps are kept, so unchanged module files never look new to the build or the compiler cache.
    file(COPY "${_veltrane_juce_system_tree}/" DESTINATION "${_veltrane_juce_copy}")
    execute_process(
        COMMAND "${VELTRANE_PATCH_PROGRAM}" -p1 -f -s -d "${_veltrane_juce_copy}" -i "${_veltrane_juce_patch}"
        RESULT_VARIABLE _veltrane_juce_status)
    if(NOT _veltrane_juce_status EQUAL 0)
        message(FATAL_ERROR "Applying ${_veltrane_juce_patch} to ${_veltrane_juce_copy} failed")
    endif()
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
