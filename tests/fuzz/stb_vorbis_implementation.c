/* The packaged stb_vorbis, compiled into the Ogg fuzz target itself so that
   the fuzzer sees (and the sanitizer checks) the decoder's own code paths.
   The game links the packaged library instead. */
#include <stb/stb_vorbis.h>
