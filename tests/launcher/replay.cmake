# The recorded stage-1 replay and the window, through the launcher (included from CMakeLists.txt).
set(replay ${CMAKE_SOURCE_DIR}/tests/fixtures/replay/stage1.txt)

# The replay headless: the success panel in its last frame, stage 2 unlocked, and a second run that
# leaves the same files. The sanitizer build runs it too, leaks and all.
add_test(NAME launcher_Replay
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/replay.sh $<TARGET_FILE:tolvane> ${replay} ${out}/replay
  WORKING_DIRECTORY ${out})
set_tests_properties(launcher_Replay PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

# A window under Xvfb shows the splash and the menu as the headless run draws them; the judge
# compares the pictures.
add_executable(launcher_picture_difference PictureDifference.cpp)
target_link_libraries(launcher_picture_difference PRIVATE tolvane_gameharness)
add_test(NAME launcher_Window
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window.sh $<TARGET_FILE:tolvane> $<TARGET_FILE:launcher_picture_difference>
          ${out}/window
  WORKING_DIRECTORY ${out})
set_tests_properties(launcher_Window PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" SKIP_RETURN_CODE 77)
