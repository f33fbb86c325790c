# Tiny renderer libraries for the loader's tests, each exporting a chosen set
# of names (see libs/testgl.cpp); they lie beside the test program.
function(ov_test_gl_library name)
  add_library(${name} SHARED ${CMAKE_CURRENT_LIST_DIR}/libs/testgl.cpp)
  target_link_libraries(${name} PRIVATE ov_includes)
  target_compile_definitions(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testgl)
  add_dependencies(test_render ${name})
endfunction()
ov_test_gl_library(testgl_core TESTGL_WGL=0 TESTGL_OPTIONAL=0 glColorTableEXT=glColorTableEXTLeftOut)
ov_test_gl_library(testgl_no_evalmesh2 TESTGL_WGL=0 TESTGL_OPTIONAL=1 glEvalMesh2=glEvalMesh2LeftOut)
ov_test_gl_library(testgl_wgl TESTGL_WGL=1 TESTGL_OPTIONAL=1)
ov_test_gl_library(testgl_wgl_partial TESTGL_WGL=2 TESTGL_OPTIONAL=1)
ov_test_gl_library(testgl_inhouse TESTGL_WGL=3 TESTGL_OPTIONAL=1)
target_compile_definitions(test_render PRIVATE OV_TESTGL_DIR="${CMAKE_CURRENT_BINARY_DIR}/testgl")
add_dependencies(test_render mrx)
