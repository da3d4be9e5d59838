add_executable(bench_records bench_records.cpp)
target_link_libraries(bench_records PRIVATE keyflow_records)
target_compile_definitions(bench_records PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
