# vendrak_layer(NAME SOURCES... [QT]) - one library target per layer folder.
# Sources are listed explicitly by each folder's CMakeLists.txt.
function(vendrak_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT L_SOURCES)
    # a layer that has nothing yet still provides a target to link against
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    if(L_LINKS)
      target_link_libraries(${name} INTERFACE ${L_LINKS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(L_LINKS)
    target_link_libraries(${name} PUBLIC ${L_LINKS})
  endif()
endfunction()

# vendrak_test(NAME SOURCES... LINKS...) - a GoogleTest executable registered with CTest.
# GUI tests run with the offscreen platform plugin.
function(vendrak_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    # main() creates the QApplication and installs the scripted Ui stand-in
    target_link_libraries(${name} PRIVATE ${T_LINKS} test_support_gui GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LINKS} GTest::gtest GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    VENDRAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VENDRAK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(env "TZ=UTC")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
