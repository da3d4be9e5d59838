add_executable(recordlineschild_window recordlineschild_window.cpp)
target_link_libraries(recordlineschild_window PRIVATE keyflow_records)
target_include_directories(recordlineschild_window PRIVATE "${PROJECT_SOURCE_DIR}/tests")

keyflow_add_test(NAME tst_recordlines SOURCES tst_recordlines.cpp LIBS keyflow_records)
target_compile_definitions(tst_recordlines PRIVATE
    KEYFLOW_RECORDLINES_CHILD="$<TARGET_FILE:recordlineschild_window>")
add_dependencies(tst_recordlines recordlineschild_window)

keyflow_add_test(NAME tst_frmrecord SOURCES tst_frmrecord.cpp storefixture.h LIBS keyflow_records)
# The shared fixture is used for its database copy only, not for its child process.
target_compile_definitions(tst_frmrecord PRIVATE KEYFLOW_STORE_CHILD="")

add_executable(recordpageschild_window recordpageschild_window.cpp)
target_link_libraries(recordpageschild_window PRIVATE keyflow_records)
target_include_directories(recordpageschild_window PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_compile_definitions(recordpageschild_window PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")

keyflow_add_test(NAME tst_recordpages SOURCES tst_recordpages.cpp LIBS keyflow_records)
target_compile_definitions(tst_recordpages PRIVATE KEYFLOW_RECORDPAGES_CHILD="$<TARGET_FILE:recordpageschild_window>"
    KEYFLOW_STORE_CHILD="")
add_dependencies(tst_recordpages recordpageschild_window)
# The test reads the charts of the window; the program itself never links Qt Charts.
find_package(Qt6 6.4 REQUIRED COMPONENTS Charts)
keyflow_add_test(NAME tst_graph SOURCES tst_graph.cpp LIBS keyflow_records Qt6::Charts)
add_dependencies(tst_graph keyflow_graph kf_makedb)
target_compile_definitions(tst_graph PRIVATE KEYFLOW_STORE_CHILD="")
