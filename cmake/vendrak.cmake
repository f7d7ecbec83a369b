# vendrak_layer(NAME [LINKS ...]) - one static library per layer folder, made
# of every .cpp and .h in the folder that calls it (new files need no edit
# here).
function(vendrak_layer name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_layer.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// keeps the layer a library while it has no source of its own\n")
  endif()
  add_library(${name} STATIC ${sources} ${stub})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(L_LINKS)
    target_link_libraries(${name} PUBLIC ${L_LINKS})
  endif()
endfunction()

# vendrak_test(NAME [GUI] SOURCES ... LINKS ...) - a GoogleTest executable
# registered with CTest. GUI tests run offscreen; their main() (test_support_gui)
# creates the QApplication and installs the scripted Ui stand-in.
#
# Tests that may skip run as CTest tests of their own, which CTest counts as
# skipped when they print the text of their skip; the other tests run as NAME.
# - Tests on the real libraries (a suite name with "RealData" in it, see
#   tests/fixtures/real_data.h) run together as NAME_realdata (NAME when the
#   sources hold no other tests), skipped for want of their folder.
# - A test whose body begins with VENDRAK_SKIP_UNLESS (see
#   tests/fixtures/skip_unless.h) runs alone as NAME_Test (Test: its name
#   without the suite's).
function(vendrak_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE ${T_LINKS} test_support_gui GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    VENDRAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VENDRAK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(real_data 0)
  set(others 0)
  set(apart "")
  set(blank "[ \t\r\n]*")
  set(may_skip "TEST(_F)?\\(([A-Za-z0-9_]+),${blank}([A-Za-z0-9_]+)\\)${blank}{${blank}VENDRAK_SKIP_UNLESS\\(")
  foreach(source IN LISTS T_SOURCES)
    if(source MATCHES "_test\\.cpp$")
      file(STRINGS ${source} tests REGEX "^TEST(_F|_P)?\\(")
      foreach(test IN LISTS tests)
        if(test MATCHES "^TEST(_F|_P)?\\([A-Za-z0-9_]*RealData")
          math(EXPR real_data "${real_data} + 1")
        else()
          math(EXPR others "${others} + 1")
        endif()
      endforeach()
      file(READ ${source} text)
      string(REGEX MATCHALL "${may_skip}" found "${text}")
      foreach(test IN LISTS found)
        string(REGEX REPLACE "^${may_skip}$" "\\2.\\3" test "${test}")
        list(APPEND apart ${test})
        math(EXPR others "${others} - 1")
      endforeach()
    endif()
  endforeach()
  set(env "TZ=UTC")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set(excluded ${apart})
  if(real_data GREATER 0)
    list(APPEND excluded "*RealData*.*")
  endif()
  list(JOIN excluded ":" excluded)
  if(others GREATER 0 OR (real_data EQUAL 0 AND NOT apart))
    if(excluded)
      add_test(NAME ${name} COMMAND ${name} --gtest_filter=-${excluded})
    else()
      add_test(NAME ${name} COMMAND ${name})
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  endif()
  if(real_data GREATER 0)
    set(real_name ${name})
    if(others GREATER 0)
      set(real_name ${name}_realdata)
    endif()
    add_test(NAME ${real_name} COMMAND ${name} --gtest_filter=*RealData*.*)
    # The text of fixtures::kNoRealData.
    set_tests_properties(${real_name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600
      SKIP_REGULAR_EXPRESSION "no real libraries at ")
  endif()
  foreach(test IN LISTS apart)
    string(REGEX REPLACE "^.*[.]" "" apart_name ${test})
    add_test(NAME ${name}_${apart_name} COMMAND ${name} --gtest_filter=${test})
    # The text of fixtures::kCannotRunHere.
    set_tests_properties(${name}_${apart_name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600
      SKIP_REGULAR_EXPRESSION "cannot run here: ")
  endforeach()
endfunction()

# vendrak_test_folder(PREFIX [LINKS ...]) - one test executable per *_test.cpp
# in the calling folder, named PREFIX_<file stem>; files named *_gui_test.cpp
# are GUI tests. Helper sources shared by a folder's tests (*_util.cpp/.h) are
# compiled into each of them.
function(vendrak_test_folder prefix)
  cmake_parse_arguments(F "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB utils CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_util.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_util.h)
  foreach(t ${tests})
    get_filename_component(stem ${t} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    if(t MATCHES "_gui_test\\.cpp$")
      vendrak_test(${prefix}_${stem} GUI SOURCES ${t} ${utils} LINKS ${F_LINKS})
    else()
      vendrak_test(${prefix}_${stem} SOURCES ${t} ${utils} LINKS ${F_LINKS})
    endif()
  endforeach()
endfunction()
