# JUCE's modules, each compiled once per configuration into a static library that every program of the build links
# (the plug-in, the in-process tests, the host tool, the preset generator, the benchmarks), instead of once per
# program. These libraries hold only JUCE's sources, so they get none of our warning flags; they pass the module
# headers on as system headers, so our -Werror builds do not stop at a warning inside JUCE.
#
#   veltrane_juce          core, events, data structures, graphics, GUI, audio basics and audio formats
#   veltrane_juce_plugin   audio processors, devices and utilities, as the plug-in uses them
#   veltrane_juce_hosting  audio processors with VST3 hosting, for the headless host only: the plug-in carries no
#                          hosting code, so this one module is compiled a second time in that configuration

find_package(PkgConfig REQUIRED)
# Debian's JUCE leaves these codecs and zlib out of its module sources: link the system's.
pkg_check_modules(VELTRANE_SYSTEM_LIBS REQUIRED IMPORTED_TARGET GLOBAL
                  libpng libjpeg flac vorbis vorbisfile vorbisenc ogg zlib libcurl)

# One configuration for every module and every file that includes their headers.
set(VELTRANE_JUCE_SETTINGS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    # The in-process tests and the host tool pump the message loop themselves (runDispatchLoopUntil). With this
    # the framework only adds its synchronous entry points; the plug-in's code calls none of them.
    JUCE_MODAL_LOOPS_PERMITTED=1)

get_property(veltrane_juce_module_names GLOBAL PROPERTY _juce_module_names)

# A static library of the named modules' own sources. The modules they depend on must come from a library passed
# with LINK (or be named too); the modules' own system libraries, definitions and headers are passed on.
function(veltrane_add_juce_library target)
    cmake_parse_arguments(ARG "" "" "MODULES;LINK;DEFINITIONS" ${ARGN})
    add_library(${target} STATIC)
    foreach(module IN LISTS ARG_MODULES)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        get_target_property(definitions ${module} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(includes ${module} INTERFACE_INCLUDE_DIRECTORIES)
        get_target_property(links ${module} INTERFACE_LINK_LIBRARIES)
        target_sources(${target} PRIVATE ${sources})
        target_compile_definitions(${target} PUBLIC ${definitions})
        target_include_directories(${target} SYSTEM PUBLIC ${includes})
        foreach(link IN LISTS links)
            if(NOT link IN_LIST veltrane_juce_module_names)
                target_link_libraries(${target} PUBLIC ${link})
            endif()
        endforeach()
    endforeach()
    target_compile_definitions(${target} PUBLIC ${ARG_DEFINITIONS})
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
    # In the sanitizer builds line tables are enough for the reports' stack traces through JUCE, and full debug
    # information of its large sources costs compile time.
    if(VELTRANE_SANITIZE OR VELTRANE_TSAN)
        target_compile_options(${target} PRIVATE -g1)
    endif()
    # JUCE's FLAC reader shifts negative samples left, which every compiler we use defines as C++20 does; the
    # sanitizers keep checking everything else in JUCE and all shifts in our own code.
    if(VELTRANE_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=shift-base)
        # JUCE's GIF decoder indexes before its code table while it decodes the hand cursor it embeds (the first
        # time a window on a display asks for it); nothing of ours hands it a GIF. Its module keeps every other
        # check.
        get_target_property(own_sources ${target} SOURCES)
        foreach(source IN LISTS own_sources)
            if(source MATCHES "/juce_graphics/juce_graphics\\.cpp$")
                set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fno-sanitize=bounds)
            endif()
        endforeach()
    endif()
endfunction()

veltrane_add_juce_library(veltrane_juce
    MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
            juce_audio_basics juce_audio_formats
    DEFINITIONS ${VELTRANE_JUCE_SETTINGS}
    LINK PkgConfig::VELTRANE_SYSTEM_LIBS)

veltrane_add_juce_library(veltrane_juce_plugin
    MODULES juce_audio_processors juce_audio_devices juce_audio_utils
    LINK veltrane_juce)

veltrane_add_juce_library(veltrane_juce_hosting
    MODULES juce_audio_processors
    DEFINITIONS JUCE_PLUGINHOST_VST3=1
    LINK veltrane_juce)
