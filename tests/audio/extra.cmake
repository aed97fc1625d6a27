# The audio tests encode Ogg Vorbis files of their own with libvorbisenc.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(test_audio PRIVATE PkgConfig::VORBISENC)
