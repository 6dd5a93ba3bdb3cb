# The tests of the WebAssembly build (preset web) run under node; crumble.js is the program the
# scenario tests start (node's child_process runs the shell: scenarios/crumble_process_web.cpp).
target_link_options(crumble_tests PRIVATE ${CRUMBLE_NODE_LINK_OPTIONS} "-sEXPORTED_FUNCTIONS=_main,_malloc,_free")
target_compile_definitions(crumble_tests PRIVATE CRUMBLE_BINARY="node $<TARGET_FILE:crumble>")

# Left out, by what they need that node does not give a WebAssembly program:
set(WEB_LEFT_OUT
  # a window, GL, an audio or a gamepad driver, or Chromium for the report's PNGs
  RenderGpuTest.* SdlAudioTest.* GamepadTest.* BadSettingsTest.* ReportTest.*
  # screenshots of a run in an offscreen GL window
  ReadableMatchTest.AScreenshotThatCannotBeWrittenOrDrawnEndsTheRun Levels/PlayerInSightTest.*
  RecordingBoundsTest.ANumberOutOfItsBoundsIsRefusedWithItsFileAndLine
  ReadableMatchTest.AScreenshotThatCannotBeWrittenOrDrawnEndsTheRun Levels/PlayerInSightTest.*
  # processes of their own: fork and exec, a writer killed mid-write, worker pools, a mount namespace
  PrefsCliTest.* CrumbleCliTest.* PrefsKillTest.* DesktopSettingsTest.AKillDuringASaveLeavesTheOldFileOrTheNewOneWhole
  PurchaseKillTest.* SimulateJobsTest.* FullDiskTest.*
  # FIFOs and sockets where the game keeps files: node's file system gives no such types (a page has none)
  SpecialFilesTest.* DesktopSettingsTest.AFailedSaveWarnsAndKeepsTheOldFile
  # GoogleTest's capture of file descriptor 2 (the web build's stderr is node's, not a descriptor)
  LogTest.TheGamesDiagnosticsReachStderrOnlyWhenAskedFor
  # the journal beside a damaged store: SQLite here runs without write-ahead logging
  Files/BadStoreFileTest.*)
list(JOIN WEB_LEFT_OUT ":" WEB_LEFT_OUT)
gtest_discover_tests(crumble_tests DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES TEST_FILTER "-${WEB_LEFT_OUT}"
  PROPERTIES TIMEOUT 600 LABELS web)

# The same matches as the native build (preset ci, built first).
set(CRUMBLE_NATIVE_BINARY ${CMAKE_SOURCE_DIR}/build/ci/crumble CACHE FILEPATH "The native crumble the web build is compared with")
add_test(NAME web.same_matches_as_native COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/web/same_matches.sh
  ${CRUMBLE_NATIVE_BINARY} $<TARGET_FILE:crumble>)
set_tests_properties(web.same_matches_as_native PROPERTIES LABELS web TIMEOUT 600)

# The page in headless Chromium over the DevTools protocol (tests/web/page_test.py).
add_test(NAME web.page_in_chromium COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.py ${CMAKE_BINARY_DIR})
set_tests_properties(web.page_in_chromium PROPERTIES LABELS web TIMEOUT 900)
# The page's saves and records in headless Chromium (tests/web/page_saves_test.py).
add_test(NAME web.page_saves_in_chromium COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/page_saves_test.py ${CMAKE_BINARY_DIR})
set_tests_properties(web.page_saves_in_chromium PROPERTIES LABELS web TIMEOUT 600)
