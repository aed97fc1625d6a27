# The decoder tests write PNG files of their own with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(test_graphics PRIVATE ZLIB::ZLIB)
