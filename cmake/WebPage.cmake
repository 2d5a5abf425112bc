# The web page: korvane.js + korvane.wasm + korvane.data (the content, preloaded) beside our own
# index.html, all in the build folder, which is what gets served.
set_target_properties(korvane PROPERTIES SUFFIX ".js")
set(KORVANE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The font the page ships")
if(NOT EXISTS ${KORVANE_WEB_FONT})
  message(FATAL_ERROR "no font at ${KORVANE_WEB_FONT} (apt install fonts-dejavu-core)")
endif()
target_link_options(korvane PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0 -sENVIRONMENT=web -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS]"
  "-sEXPORTED_FUNCTIONS=[_main,_kv_web_page_hidden,_kv_web_page_shown,_kv_web_frames]"
  # SDL's audio resumes the page's sound after the first touch or key with these; the names
  # start with '$', so they come from a file rather than through the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/app/web/library-funcs.json
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The text's font, which the desktop takes from the system (fonts-dejavu-core).
  "SHELL:--preload-file ${KORVANE_WEB_FONT}@/content/fonts/DejaVuSans.ttf")
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/pre.js)
file(GLOB_RECURSE KORVANE_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${KORVANE_CONTENT_FILES})
configure_file(${CMAKE_SOURCE_DIR}/app/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# Tests built for the web and run under node: the routines (coroutines through the bridged
# names), the number parsing the bridged <charconv> serves (the options' table of bad numbers),
# and the analytics outbox, which writes in place on the page's one thread. The outbox's kill
# test forks, which a page cannot.
enable_testing()
add_executable(test_web ${CMAKE_SOURCE_DIR}/tests/core/RoutineTest.cpp ${CMAKE_SOURCE_DIR}/tests/core/CharConvTest.cpp
               ${CMAKE_SOURCE_DIR}/tests/app/OptionsTest.cpp ${CMAKE_SOURCE_DIR}/app/Options.cpp
               ${CMAKE_SOURCE_DIR}/tests/prefs/EventOutboxTest.cpp)
target_include_directories(test_web PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(test_web PRIVATE kv_prefs kv_render GTest::gtest_main)
target_link_options(test_web PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
set_target_properties(test_web PROPERTIES SUFFIX ".js")
find_program(KORVANE_NODE node REQUIRED)
add_test(NAME web_under_node COMMAND ${KORVANE_NODE} --no-experimental-fetch ${CMAKE_BINARY_DIR}/test_web.js
         --gtest_filter=-*KilledWriter*)
set_tests_properties(web_under_node PROPERTIES ENVIRONMENT "NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs")
