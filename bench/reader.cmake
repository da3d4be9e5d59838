# A learner's text made ready to type, MeCab loaded within: bench_reader [rounds], see README.md.
add_executable(bench_reader bench_reader.cpp)
target_link_libraries(bench_reader PRIVATE keyflow_words)
target_compile_definitions(bench_reader PRIVATE
    KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}" KEYFLOW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(bench_reader keyflow_stage keyflow_reader)
