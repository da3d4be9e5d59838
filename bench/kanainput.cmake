# Kana input: the judge per key over the shipped word lists, and the keyboard picture painted with
# its kana captions: bench_kanajudge [rounds], bench_kanapicture [paints] [--png file] [--show seconds];
# see README.md.
add_executable(bench_kanajudge bench_kanajudge.cpp)
target_link_libraries(bench_kanajudge PRIVATE keyflow_romaji)
target_compile_definitions(bench_kanajudge PRIVATE
    KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}" KEYFLOW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(bench_kanajudge keyflow_stage)
add_executable(bench_kanapicture bench_kanapicture.cpp)
target_link_libraries(bench_kanapicture PRIVATE keyflow_romaji keyflow_keyboard keyflow_words keyflow_support_widgets Qt6::Test)
target_compile_definitions(bench_kanapicture PRIVATE KEYFLOW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
