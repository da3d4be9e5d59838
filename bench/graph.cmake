# The letters and the graph window on long histories, and the window's pictures: see README.md.
add_executable(bench_graph bench_graph.cpp)
target_link_libraries(bench_graph PRIVATE keyflow_records keyflow_graph_data keyflow_store keyflow_sqlite keyflow_support_widgets)
target_compile_definitions(bench_graph PRIVATE KEYFLOW_STAGE_DIR="${KEYFLOW_STAGE_DIR}")
add_dependencies(bench_graph keyflow_graph)
