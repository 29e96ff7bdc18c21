# The real window on a virtual display: it starts, draws itself and ends.
if(TARGET tessaly)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME window.smoke
      COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/window-smoke $<TARGET_FILE:tessaly>
              ${CMAKE_CURRENT_BINARY_DIR}/window-smoke)
    set_tests_properties(window.smoke PROPERTIES TIMEOUT 60)
    # On a 200 % screen the layout keeps its logical size and Qt doubles the pixels.
    add_test(NAME window.smoke-200
      COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/window-smoke $<TARGET_FILE:tessaly>
              ${CMAKE_CURRENT_BINARY_DIR}/window-smoke-200)
    set_tests_properties(window.smoke-200 PROPERTIES TIMEOUT 60 ENVIRONMENT WINDOW_SMOKE_SCALE=2)
    # As the README's picture of the panes is taken: a taller window, both panes shown
    # with two samples, a colour row selected.
    set(samples ${CMAKE_SOURCE_DIR}/../shared/samples)
    if(EXISTS ${samples}/unicode-sqr-circle-blocks.jww AND EXISTS ${samples}/unicode-2-circles-blocks.jww)
      add_test(NAME window.smoke-panes
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/window-smoke $<TARGET_FILE:tessaly>
                ${CMAKE_CURRENT_BINARY_DIR}/window-smoke-panes --panes --select-color 17
                ${samples}/unicode-sqr-circle-blocks.jww ${samples}/unicode-2-circles-blocks.jww)
      set_tests_properties(window.smoke-panes PROPERTIES TIMEOUT 60
                           ENVIRONMENT WINDOW_SMOKE_SIZE=753x680)
    endif()
  endif()
endif()
