# The fuzz targets: one source in fuzz/targets/ each, with the libraries it drives. Included by
# fuzz/CMakeLists.txt (libFuzzer programs, clang) and tests/fuzz/CMakeLists.txt (the replay
# tests, any compiler).
set(KORVEX_FUZZ_TARGETS
  monitor_reply
  main_port_router
  port1_router
  sim_request
  link_settings
  korvex_conf
  scenario
  firmware_image
  traffic_record)
set(KORVEX_FUZZ_LIBS_monitor_reply korvex_monitor korvex_sim)
set(KORVEX_FUZZ_LIBS_main_port_router korvex_link korvex_sim)
set(KORVEX_FUZZ_LIBS_port1_router korvex_link korvex_sim)
set(KORVEX_FUZZ_LIBS_sim_request korvex_sim)
set(KORVEX_FUZZ_LIBS_link_settings korvex_link korvex_sim)
set(KORVEX_FUZZ_LIBS_korvex_conf korvex_link)
set(KORVEX_FUZZ_LIBS_scenario korvex_sim)
set(KORVEX_FUZZ_LIBS_firmware_image korvex_firmware)
set(KORVEX_FUZZ_LIBS_traffic_record korvex_link korvex_sim)
set(KORVEX_FUZZ_CORPUS_DIR ${PROJECT_SOURCE_DIR}/fuzz/corpus)
