# Makes the published site, run by the web build (cmake -P): exactly the
# files a static host serves, the service worker listing them under a
# version that is the hash of them all, and each compressible file
# pre-compressed beside it (name.gz, and name.br when brotli is at hand).
#
#   -DBUILD=<web build folder> -DSOURCE=<source folder> -DSITE=<site folder>
#   -DFILES=<files of the build folder, comma-separated> -DBROTLI=<brotli, or empty>
string(REPLACE "," ";" FILES "${FILES}")
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
foreach(name IN LISTS FILES)
  get_filename_component(folder ${name} DIRECTORY)
  file(COPY ${BUILD}/${name} DESTINATION ${SITE}/${folder})
endforeach()
file(GLOB icons ${SOURCE}/data/icons/*.png)
file(COPY ${icons} DESTINATION ${SITE}/icons)

file(GLOB_RECURSE published RELATIVE ${SITE} ${SITE}/*)
list(SORT published)
set(digests "")
set(listed "")
foreach(name IN LISTS published)
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND listed "'${name}', ")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 BRAKKEL_SITE_VERSION)
string(REGEX REPLACE ", $" "" BRAKKEL_SITE_FILES "${listed}")
configure_file(${SOURCE}/platform/web/page/sw.js ${SITE}/sw.js @ONLY)

# PNG files are compressed already.
file(GLOB_RECURSE published ${SITE}/*)
list(FILTER published EXCLUDE REGEX "\\.png$")
foreach(file IN LISTS published)
  execute_process(COMMAND gzip -9 -n -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
