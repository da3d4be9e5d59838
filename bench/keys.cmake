add_executable(bench_keys bench_keys.cpp silentcues.h)
target_link_libraries(bench_keys PRIVATE keyflow_app keyflow_practice keyflow_store keyflow_sqlite keyflow_support_widgets)
target_compile_definitions(bench_keys PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
