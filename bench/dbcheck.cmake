# The start-up check of the database at 100 000 runs: bench_dbcheck [runs], see README.md.
add_executable(bench_dbcheck bench_dbcheck.cpp)
target_link_libraries(bench_dbcheck PRIVATE keyflow_records keyflow_store keyflow_sqlite)
target_compile_definitions(bench_dbcheck PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
