# The records window's page of the Japanese drills on long histories: see README.md.
add_executable(bench_wordrecords bench_wordrecords.cpp worddrillfill.h)
target_link_libraries(bench_wordrecords PRIVATE keyflow_records keyflow_store keyflow_sqlite)
target_compile_definitions(bench_wordrecords PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
