# The CSV export at 100 000 runs: bench_export [runs], see README.md.
add_executable(bench_export bench_export.cpp historyfill.h)
target_link_libraries(bench_export PRIVATE keyflow_records keyflow_store keyflow_sqlite)
target_compile_definitions(bench_export PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
