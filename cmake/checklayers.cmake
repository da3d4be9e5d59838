# Fails when a source includes what its layer may not reach; run as a script (cmake -P).
#
#   cmake -DROOT=<tree> -DQT_CORE_DIR=<Qt's QtCore include folder> [-DSTAMP=<file>] -P checklayers.cmake
#
# Include folders and PRIVATE links keep most headers out of reach; these are the ones a compiler
# would take all the same:
# - sqlite3.h is a system header, so every folder could include it: only sqlite/ may.
# - Qt's include root comes with Qt Core, so <QtWidgets/QPushButton> would compile anywhere: the
#   layers below the windows (support/core, sqlite, store and the words core) include Qt Core's
#   headers alone.
# - A quoted include that climbs out of its folder ("../") would reach past the include folders.

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
    message(FATAL_ERROR "checklayers: ROOT must name the tree to check")
endif()
if(NOT QT_CORE_DIR OR NOT EXISTS "${QT_CORE_DIR}/QString")
    message(FATAL_ERROR "checklayers: QT_CORE_DIR must name Qt Core's include folder")
endif()
get_filename_component(_qtRoot "${QT_CORE_DIR}" DIRECTORY)

# The folders below the windows, and the window folders inside them.
set(_coreOnly "support/core/" "sqlite/" "store/" "words/")
set(_windows "words/window/")

function(_starts_with_any path prefixes result)
    set(${result} FALSE PARENT_SCOPE)
    foreach(_prefix IN LISTS prefixes)
        string(FIND "${path}" "${_prefix}" _at)
        if(_at EQUAL 0)
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
endfunction()

# The Qt module a header of that name belongs to, when it is no header of Qt Core; empty otherwise.
function(_foreign_qt_module name result)
    set(${result} "" PARENT_SCOPE)
    if(name MATCHES "^(Qt[A-Za-z]+)/")
        if(NOT CMAKE_MATCH_1 STREQUAL "QtCore")
            set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        endif()
        return()
    endif()
    if(NOT name MATCHES "^[Qq]" OR EXISTS "${QT_CORE_DIR}/${name}")
        return()
    endif()
    file(GLOB _found LIST_DIRECTORIES false "${_qtRoot}/*/${name}")
    if(_found)
        list(GET _found 0 _first)
        get_filename_component(_module "${_first}" DIRECTORY)
        get_filename_component(_module "${_module}" NAME)
        set(${result} "${_module}" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE _sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
set(_faults "")
foreach(_source IN LISTS _sources)
    if(_source MATCHES "^(build[^/]*|\\.git)/")
        continue()
    endif()
    _starts_with_any("${_source}" "${_coreOnly}" _low)
    _starts_with_any("${_source}" "${_windows}" _window)
    if(_window)
        set(_low FALSE)
    endif()
    file(STRINGS "${ROOT}/${_source}" _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(_line IN LISTS _lines)
        if(NOT _line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(_quoted "${CMAKE_MATCH_1}")
        set(_name "${CMAKE_MATCH_2}")
        get_filename_component(_base "${_name}" NAME)
        if(_base MATCHES "^sqlite3(ext)?\\.h$" AND NOT _source MATCHES "^sqlite/")
            list(APPEND _faults "${_source}: includes ${_name}, which only sqlite/ may")
        endif()
        if(_quoted STREQUAL "\"" AND _name MATCHES "(^|/)\\.\\./")
            list(APPEND _faults "${_source}: includes \"${_name}\" past its include folders")
        endif()
        if(_low AND _quoted STREQUAL "<")
            _foreign_qt_module("${_name}" _module)
            if(_module)
                list(APPEND _faults
                    "${_source}: includes <${_name}> of ${_module}, and the layers below the windows use Qt Core alone")
            endif()
        endif()
    endforeach()
endforeach()

if(_faults)
    list(JOIN _faults "\n  " _text)
    message(FATAL_ERROR "A layer includes what it may not reach:\n  ${_text}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
