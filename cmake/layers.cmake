# The check of what each layer includes, run by every build and by the tests, and its probes.
get_target_property(_qtCoreIncludes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
set(KEYFLOW_QT_CORE_DIR "")
foreach(_dir IN LISTS _qtCoreIncludes)
    if(_dir MATCHES "/QtCore$" AND EXISTS "${_dir}/QString")
        set(KEYFLOW_QT_CORE_DIR "${_dir}")
        break()
    endif()
endforeach()
if(NOT KEYFLOW_QT_CORE_DIR)
    message(FATAL_ERROR "Qt Core's include folder was not found among ${_qtCoreIncludes}")
endif()

# Run again whenever a source is added, removed or changed. The build folders are left out of the
# search itself: a file generated in one (moc's, the tidy batches, the probes) is no source, and seen
# there it would make every build configure again.
file(GLOB _topLevel RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/*")
file(GLOB _layerSources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/*.h" "${PROJECT_SOURCE_DIR}/*.cpp")
foreach(_entry IN LISTS _topLevel)
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${_entry}" AND NOT _entry MATCHES "^(build|\\.)")
        file(GLOB_RECURSE _found CONFIGURE_DEPENDS
            "${PROJECT_SOURCE_DIR}/${_entry}/*.h" "${PROJECT_SOURCE_DIR}/${_entry}/*.cpp")
        list(APPEND _layerSources ${_found})
    endif()
endforeach()
set(_stamp "${CMAKE_BINARY_DIR}/layers.checked")
add_custom_command(OUTPUT "${_stamp}"
    COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}" "-DQT_CORE_DIR=${KEYFLOW_QT_CORE_DIR}"
        "-DSTAMP=${_stamp}" -P "${CMAKE_CURRENT_LIST_DIR}/checklayers.cmake"
    DEPENDS ${_layerSources} "${CMAKE_CURRENT_LIST_DIR}/checklayers.cmake"
    COMMENT "Checking what each layer includes")
add_custom_target(keyflow_layers ALL DEPENDS "${_stamp}")

if(KEYFLOW_BUILD_TESTS)
    add_test(NAME layer_rules COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}"
        "-DQT_CORE_DIR=${KEYFLOW_QT_CORE_DIR}" -P "${CMAKE_CURRENT_LIST_DIR}/checklayers.cmake")
    add_test(NAME layer_rules_probes COMMAND ${CMAKE_COMMAND} "-DQT_CORE_DIR=${KEYFLOW_QT_CORE_DIR}"
        "-DCHECK=${CMAKE_CURRENT_LIST_DIR}/checklayers.cmake" "-DWORK=${CMAKE_BINARY_DIR}/layerprobes"
        -P "${PROJECT_SOURCE_DIR}/tests/layers/probes.cmake")
    set_tests_properties(layer_rules layer_rules_probes PROPERTIES TIMEOUT 60)
endif()
