# Helper programs of the host tests: a probe that ends the process in each of
# the host's ways, a small windowed program driven by the window tests, and a
# sender of the window manager's close request.
set(host_test_dir ${CMAKE_CURRENT_SOURCE_DIR}/host)

add_executable(host_probe ${host_test_dir}/helpers/host_probe.cpp)
target_link_libraries(host_probe PRIVATE vantel_host ${VANTEL_PLATFORM} vantel_glfw vantel_input vantel_graphics vantel_audio)

target_compile_definitions(test_host PRIVATE HOST_PROBE_PATH="$<TARGET_FILE:host_probe>")
add_dependencies(test_host host_probe)

add_executable(window_probe ${host_test_dir}/helpers/window_probe.cpp)
target_link_libraries(window_probe PRIVATE vantel_host vantel_glfw vantel_input vantel_graphics vantel_audio)

find_package(X11 REQUIRED)
add_executable(x11_close_request ${host_test_dir}/helpers/x11_close_request.cpp)
target_link_libraries(x11_close_request PRIVATE X11::X11)

target_compile_definitions(test_host PRIVATE
  WINDOW_PROBE_PATH="$<TARGET_FILE:window_probe>"
  CLOSE_REQUEST_PATH="$<TARGET_FILE:x11_close_request>")
add_dependencies(test_host window_probe x11_close_request)

# One window test runs the game itself.
add_dependencies(test_host brakkel)
