# Headers are included by their path from the project root
# ("platform/data/Query.h"), but a target reaches only the headers of the
# libraries it links: each library gets an include folder of its own in the
# build tree with links to the headers it lists. So the link graph decides
# what a layer may include, and a header of a layer above does not compile.
#
# tendrel_publish_headers(<dir>) gives every library defined in <dir> and its
# subdirectories its folder; the top-level CMakeLists calls it once at its end,
# so libraries added anywhere are covered without a call of their own.

function(_tendrel_publish_library target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(root "${CMAKE_BINARY_DIR}/headers/${target}")
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE header)
        cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${header}" NORMALIZE generated)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${header}" NORMALIZE ours)
        if(generated OR NOT ours)
            continue()
        endif()
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY "${CMAKE_SOURCE_DIR}" OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH folder)
        file(MAKE_DIRECTORY "${root}/${folder}")
        file(CREATE_LINK "${header}" "${root}/${relative}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC "${root}")
endfunction()

# tendrel_targets_below(<dir> <result var>): the targets defined in <dir> and
# its subdirectories.
function(tendrel_targets_below dir result)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        tendrel_targets_below("${subdir}" below)
        list(APPEND targets ${below})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(tendrel_publish_headers dir)
    tendrel_targets_below("${dir}" targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
            _tendrel_publish_library(${target})
        endif()
    endforeach()
endfunction()

# _tendrel_reaches_target(<target> <wanted> <visited var> <result var>): whether
# <target> links <wanted>, directly or through anything it links.
function(_tendrel_reaches_target target wanted visited result)
    if(target STREQUAL wanted)
        set(${result} TRUE PARENT_SCOPE)
        return()
    endif()
    if(NOT TARGET ${target} OR target IN_LIST ${visited})
        set(${result} FALSE PARENT_SCOPE)
        return()
    endif()
    list(APPEND ${visited} ${target})
    get_target_property(imported ${target} IMPORTED)
    get_target_property(type ${target} TYPE)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
        get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
        _tendrel_reaches_target("${link}" ${wanted} ${visited} found)
        if(found)
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${visited} ${${visited}} PARENT_SCOPE)
    set(${result} FALSE PARENT_SCOPE)
endfunction()

function(_tendrel_reaches_widgets target visited result)
    _tendrel_reaches_target(${target} Qt6::Widgets ${visited} found)
    set(${visited} ${${visited}} PARENT_SCOPE)
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# tendrel_require_widget_free(<target>...): stops the configure step when one
# of the targets reaches Qt6::Widgets through anything it links.
function(tendrel_require_widget_free)
    foreach(target IN LISTS ARGN)
        set(seen "")
        _tendrel_reaches_widgets(${target} seen found)
        if(found)
            message(FATAL_ERROR "${target} must not link Qt6::Widgets: it belongs below the windows")
        endif()
    endforeach()
endfunction()
