# leaf_install_reports(TARGET PATTERN): copies the report templates of
# Report/ that match PATTERN into bin/Report, beside the programs, whenever
# TARGET is built.
function(leaf_install_reports target pattern)
  file(GLOB reports CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Report/${pattern})
  set(copies)
  foreach(report ${reports})
    get_filename_component(name ${report} NAME)
    set(target_file ${CMAKE_BINARY_DIR}/bin/Report/${name})
    add_custom_command(OUTPUT ${target_file}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${report} ${target_file}
                       DEPENDS ${report} VERBATIM)
    list(APPEND copies ${target_file})
  endforeach()
  if(copies)
    add_custom_target(${target}_reports DEPENDS ${copies})
    add_dependencies(${target} ${target}_reports)
  endif()
endfunction()
