# The romaji judge per key over the shipped word lists: bench_romaji [rounds], see README.md.
add_executable(bench_romaji bench_romaji.cpp)
target_link_libraries(bench_romaji PRIVATE keyflow_words)
target_compile_definitions(bench_romaji PRIVATE
    KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}" KEYFLOW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(bench_romaji keyflow_stage)
