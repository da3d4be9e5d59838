# The record store at 100 000 runs: bench_store [rows], see README.md.
add_executable(bench_store bench_store.cpp)
target_link_libraries(bench_store PRIVATE keyflow_records keyflow_store keyflow_sqlite)
target_compile_definitions(bench_store PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
