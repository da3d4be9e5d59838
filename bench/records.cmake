add_executable(bench_records bench_records.cpp)
target_link_libraries(bench_records PRIVATE keyflow_records keyflow_store keyflow_sqlite)
target_compile_definitions(bench_records PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
# The records window opened in the program as it runs, on a million runs: bench/records_open.sh.
add_executable(bench_records_open records_open.cpp historyfill.h)
target_link_libraries(bench_records_open PRIVATE keyflow_app keyflow_store keyflow_sqlite)
target_compile_definitions(bench_records_open PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
