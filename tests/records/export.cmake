# The CSV export and the daily backup, on real database files.

add_executable(exportchild_export exportchild_export.cpp)
target_link_libraries(exportchild_export PRIVATE keyflow_records)
target_include_directories(exportchild_export PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_compile_definitions(exportchild_export PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")

keyflow_add_test(NAME tst_csvexport SOURCES tst_csvexport.cpp storefixture.h LIBS keyflow_records)
add_dependencies(tst_csvexport exportchild_export kf_makedb)
target_compile_definitions(tst_csvexport PRIVATE
    KEYFLOW_STORE_CHILD="$<TARGET_FILE:exportchild_export>")

keyflow_add_test(NAME tst_backup SOURCES tst_backup.cpp storefixture.h LIBS keyflow_records)
add_dependencies(tst_backup kf_makedb storechild_store)
target_compile_definitions(tst_backup PRIVATE KEYFLOW_STORE_CHILD="$<TARGET_FILE:storechild_store>")
