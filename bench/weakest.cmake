# The drill of the weakest keys on 100 000 Japanese drills, chosen until its first word is painted:
# bench_weakest [--repeat N] [--drills N], see README.md.
add_executable(bench_weakest bench_weakest.cpp worddrillfill.h historyfill.h silentcues.h)
target_link_libraries(bench_weakest PRIVATE keyflow_romaji keyflow_store keyflow_sqlite keyflow_support_widgets)
target_compile_definitions(bench_weakest PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
add_dependencies(bench_weakest keyflow_stage)
