# The fuzz targets: fuzz/fuzz_<name>.cpp each, and for each the directories of
# the source tree whose files seed it besides fuzz/corpus/<name> and
# fuzz/regressions/<name>. Read by fuzz/CMakeLists.txt and by the test that
# replays the kept inputs (autotests/fuzz-regressions).
set(VEL_FUZZ_TARGETS mimedata)
set(VEL_FUZZ_SEEDS_mimedata autotests/samples/xbel autotests/samples/xbel-glib)
