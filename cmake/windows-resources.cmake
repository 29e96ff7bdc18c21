# The Windows programs carry the icon (docs/tessaly.ico, made by scripts/make-icon)
# and version information as a resource compiled by windres.
enable_language(RC)

function(tessaly_windows_resources target description)
  set(TESSALY_RC_NAME ${target})
  set(TESSALY_RC_DESCRIPTION ${description})
  set(TESSALY_RC_ICON ${CMAKE_SOURCE_DIR}/docs/tessaly.ico)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/tessaly.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
endfunction()

if(TARGET tessaly)
  tessaly_windows_resources(tessaly "Tessaly: copies colour and line-type slots between Jw_cad drawings")
  # A window program: no console window opens beside it.
  set_target_properties(tessaly PROPERTIES WIN32_EXECUTABLE ON)
endif()
if(TARGET tessaly-cli)
  tessaly_windows_resources(tessaly-cli "Tessaly command line")
endif()
