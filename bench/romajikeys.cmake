# Key -> pixels in the romaji window against a bare line edit: bench_romajikeys [rounds], see README.md.
add_executable(bench_romajikeys bench_romajikeys.cpp historyfill.h silentcues.h)
target_link_libraries(bench_romajikeys PRIVATE keyflow_romaji keyflow_store keyflow_sqlite keyflow_support_widgets)
target_compile_definitions(bench_romajikeys PRIVATE
    KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}" KEYFLOW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(bench_romajikeys keyflow_stage)
