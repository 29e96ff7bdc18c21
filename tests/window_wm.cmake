# The window under a real window manager (openbox on a virtual display), where only
# a manager's frame shows how the window is placed.
if(TARGET tessaly_window)
  find_program(XVFB_RUN xvfb-run)
  find_program(OPENBOX openbox)
  if(XVFB_RUN AND OPENBOX)
    add_executable(window_wm_tests
      ${CMAKE_CURRENT_SOURCE_DIR}/realwindow/placement_test.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/realwindow/foldermouse_test.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/window/formfixture.cpp)
    target_include_directories(window_wm_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window)
    target_link_libraries(window_wm_tests PRIVATE tessaly_testsupport GTest::gtest_main tessaly_window)
    add_test(NAME window.wm
      COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/window-wm $<TARGET_FILE:window_wm_tests>)
    set_tests_properties(window.wm PROPERTIES TIMEOUT 180)
  endif()
endif()
