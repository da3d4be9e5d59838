# The daily backup of 100 000 runs with their letters: bench_backup [runs], see README.md.
add_executable(bench_backup bench_backup.cpp historyfill.h)
target_link_libraries(bench_backup PRIVATE keyflow_records keyflow_store keyflow_sqlite)
target_compile_definitions(bench_backup PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
