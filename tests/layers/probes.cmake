# Plants one include at a time in a small tree and holds the layer check's answer against the expected one.
#
#   cmake -DCHECK=<checklayers.cmake> -DQT_CORE_DIR=<folder> -DWORK=<scratch folder> -P probes.cmake

# Each case: a name, the file planted, its include, and what the check must say of it (empty: the
# check passes).
set(_cases
    "widget header in the store|store/records/probe.cpp|#include <QPushButton>|store/records/probe.cpp: includes <QPushButton> of QtWidgets"
    "widget header by its module's folder|store/probe.h|#include <QtWidgets/QPushButton>|store/probe.h: includes <QtWidgets/QPushButton> of QtWidgets"
    "gui header in the access layer|sqlite/probe.cpp|#  include <QColor>|sqlite/probe.cpp: includes <QColor> of QtGui"
    "widget header in the words core|words/probe.h|#include <QDialog>|words/probe.h: includes <QDialog> of QtWidgets"
    "widget header in support's core|support/core/probe.cpp|#include <QWidget>|support/core/probe.cpp: includes <QWidget> of QtWidgets"
    "sqlite3.h in the words core|words/probe.cpp|#include <sqlite3.h>|words/probe.cpp: includes sqlite3.h, which only sqlite/ may"
    "sqlite3.h quoted in the store|store/probe.cpp|#include \"sqlite3.h\"|store/probe.cpp: includes sqlite3.h, which only sqlite/ may"
    "sqlite3.h in a window|practice/probe.cpp|#include <sqlite3.h>|practice/probe.cpp: includes sqlite3.h"
    "sqlite3.h in a test|tests/store/probe.cpp|#include <sqlite3.h>|tests/store/probe.cpp: includes sqlite3.h"
    "climbing out of the folder|store/probe.cpp|#include \"../support/widgets/messages.h\"|store/probe.cpp: includes \"../support/widgets/messages.h\" past its include folders"
    "sqlite3.h in the access layer|sqlite/probe.cpp|#include <sqlite3.h>|"
    "widget header in the romaji window|words/window/probe.cpp|#include <QPushButton>|"
    "widget header in a window|records/probe.cpp|#include <QtWidgets/QTableView>|"
    "core headers below the windows|store/probe.cpp|#include <QtCore/QString>|"
    "a core header by name|words/probe.cpp|#include <QRandomGenerator>|"
    "a standard header|store/probe.cpp|#include <algorithm>|")

set(_failed "")
foreach(_case IN LISTS _cases)
    string(REPLACE "|" ";" _fields "${_case}")
    list(GET _fields 0 _name)
    list(GET _fields 1 _file)
    list(GET _fields 2 _include)
    list(LENGTH _fields _count)
    set(_expected "")
    if(_count GREATER 3)
        list(GET _fields 3 _expected)
    endif()

    set(_tree "${WORK}/tree")
    file(REMOVE_RECURSE "${_tree}")
    file(WRITE "${_tree}/store/records/runs.cpp" "#include \"runs.h\"\n#include <QString>\n")
    file(WRITE "${_tree}/${_file}" "// A planted file.\n${_include}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} "-DROOT=${_tree}" "-DQT_CORE_DIR=${QT_CORE_DIR}" -P "${CHECK}"
        RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    set(_said "${_out}${_err}")
    if(_expected STREQUAL "")
        if(NOT _status EQUAL 0)
            list(APPEND _failed "${_name}: refused, but may be included:\n${_said}")
        endif()
    else()
        string(FIND "${_said}" "${_expected}" _at)
        if(_status EQUAL 0 OR _at LESS 0)
            list(APPEND _failed "${_name}: expected \"${_expected}\", got (status ${_status}):\n${_said}")
        endif()
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

if(_failed)
    list(JOIN _failed "\n" _text)
    message(FATAL_ERROR "${_text}")
endif()
message(STATUS "The layer check answered every probe as expected")
