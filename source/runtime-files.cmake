# The English translation, compiled from translations/brisanel_en.ts and placed beside the
# executable, where the program looks for it (and the tests' current directory).
set(BRISANEL_TS ${CMAKE_SOURCE_DIR}/translations/brisanel_en.ts)
set_source_files_properties(${BRISANEL_TS} PROPERTIES OUTPUT_LOCATION ${BRISANEL_RUNTIME_DIR})
qt5_add_translation(BRISANEL_QM ${BRISANEL_TS})
add_custom_target(translations ALL DEPENDS ${BRISANEL_QM})
add_dependencies(brisanel translations)

# The window tests start the program and read the translation.
function(brisanel_shell_test_dependencies)
  if(TARGET tst_mainwindow)
    add_dependencies(tst_mainwindow brisanel translations)
  endif()
  if(TARGET tst_screenfit)
    add_dependencies(tst_screenfit translations)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brisanel_shell_test_dependencies)
