add_executable(bench_minimal_window minimal_window.cpp)
target_link_libraries(bench_minimal_window PRIVATE Qt6::Widgets)

add_executable(bench_window_texts window_texts.cpp)
target_link_libraries(bench_window_texts PRIVATE keyflow_practice keyflow_store keyflow_sqlite keyflow_support_widgets)

# Waits for a window on the X display itself rather than polling with a tool.
find_library(KEYFLOW_XCB_LIBRARY xcb)
find_path(KEYFLOW_XCB_INCLUDE_DIR xcb/xcb.h)
if(KEYFLOW_XCB_LIBRARY AND KEYFLOW_XCB_INCLUDE_DIR)
    add_executable(bench_mapwait mapwait.cpp)
    target_include_directories(bench_mapwait PRIVATE "${KEYFLOW_XCB_INCLUDE_DIR}")
    target_link_libraries(bench_mapwait PRIVATE "${KEYFLOW_XCB_LIBRARY}")
endif()

add_executable(bench_startup_steps startup_steps.cpp)
target_link_libraries(bench_startup_steps PRIVATE keyflow_app keyflow_practice keyflow_store keyflow_sqlite keyflow_support_widgets)
