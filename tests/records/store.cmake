# The SQLite access layer and the record store, on real database files.

# The child process for the paths that end the program and for sharing a database with a test.
add_executable(storechild_store storechild_store.cpp)
target_link_libraries(storechild_store PRIVATE keyflow_records)
target_include_directories(storechild_store PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_compile_definitions(storechild_store PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")

keyflow_add_test(NAME tst_sqliteaccess SOURCES tst_sqliteaccess.cpp storefixture.h LIBS keyflow_records)
keyflow_add_test(NAME tst_recordstore SOURCES tst_recordstore.cpp storefixture.h LIBS keyflow_records)
foreach(_t tst_sqliteaccess tst_recordstore)
    add_dependencies(${_t} storechild_store kf_makedb)
    target_compile_definitions(${_t} PRIVATE
        KEYFLOW_STORE_CHILD="$<TARGET_FILE:storechild_store>"
        KEYFLOW_MAKEDB="$<TARGET_FILE:kf_makedb>")
endforeach()

keyflow_add_test(NAME tst_pendingrun SOURCES tst_pendingrun.cpp LIBS keyflow_records)
keyflow_add_test(NAME tst_keystore SOURCES tst_keystore.cpp storefixture.h LIBS keyflow_records)
add_dependencies(tst_keystore kf_makedb)
target_compile_definitions(tst_keystore PRIVATE KEYFLOW_STORE_CHILD="$<TARGET_FILE:storechild_store>")
